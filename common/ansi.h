// The ANSI escape sequences the programs write inside their records, each named once. They are
// macros so that a record stays one literal, written as it is shown:
//   " " ANSI_RED " Error on Limits entry"  is  " \x1b[31m Error on Limits entry".
#ifndef CIRQ_COMMON_ANSI_H
#define CIRQ_COMMON_ANSI_H

// Attributes and colours of the text.
#define ANSI_RESET "\x1b[0m"
#define ANSI_BOLD "\x1b[1m"
#define ANSI_BLINK "\x1b[5m"
#define ANSI_BLACK "\x1b[30m"
#define ANSI_RED "\x1b[31m"
#define ANSI_GREEN "\x1b[32m"
#define ANSI_YELLOW "\x1b[33m"
#define ANSI_MAGENTA "\x1b[35m"
#define ANSI_CYAN "\x1b[36m"
#define ANSI_WHITE "\x1b[37m"
// Background colours.
#define ANSI_ON_BLACK "\x1b[40m"
#define ANSI_ON_RED "\x1b[41m"
#define ANSI_ON_GREEN "\x1b[42m"
#define ANSI_ON_BLUE "\x1b[44m"
#define ANSI_ON_WHITE "\x1b[47m"
// The screen and the cursor.
#define ANSI_CLEAR_SCREEN "\x1b[2J"
#define ANSI_CLEAR_TO_END "\x1b[J"
#define ANSI_HOME "\x1b[1;1H"

#endif  // CIRQ_COMMON_ANSI_H
