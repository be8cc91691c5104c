// Character plots of the frequency response and the impedance.
#ifndef CIRQ_OUTPUT_CHARACTER_PLOT_H
#define CIRQ_OUTPUT_CHARACTER_PLOT_H

class Console;
class Platform;
struct SessionRecord;

// The plot of s.quantityCode (1 or 2) on s.currentOutput; its dialogue on the screen.
void plot_solution(SessionRecord& s, Console& con, Platform& sys);

#endif  // CIRQ_OUTPUT_CHARACTER_PLOT_H
