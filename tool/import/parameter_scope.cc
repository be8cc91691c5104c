// Evaluating parameters and expressions.
#include "tool/import/parameter_scope.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "tool/import/spice_number.h"

// Keeps parameters as unevaluated text and works each one out when it is first asked for. A lookup
// climbs from the innermost scope through its parents, runs the text through a recursive-descent
// reader in the scope that owns it, and caches the result. The reader calls back into the lookup
// for the names it meets, so one parameter can pull in others. Defining a name again replaces the
// whole entry, cached value included, but values already worked out from the old one stay as they
// are. Failures are thrown as ExpressionError.
void ParameterScope::define(const std::string& name, const std::string& expression,
                            const SourcePlace& place) {
  entries_[name] = Entry{expression, place, std::nullopt, false};
}

// Stores a finished number, so value_of returns it without reading any text; an entry that exists
// already keeps its place.
void ParameterScope::set_value(const std::string& name, double value) {
  Entry& e = entries_[name];
  e.expression.clear();
  e.value = value;
}

// Reads and clears in one step: a second call gives false until pi is looked up again. The flag
// lives in the root scope, so a use in any nested scope is seen from every other one.
bool ParameterScope::take_pi_use() {
  ParameterScope* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  const bool used = root->pi_used_;
  root->pi_used_ = false;
  return used;
}

// Nothing is evaluated here: a parameter nobody has asked for yet comes out with an empty value.
std::vector<ParameterScope::Definition> ParameterScope::definitions() const {
  std::vector<Definition> out;
  for (const auto& [name, e] : entries_) out.push_back({name, e.expression, e.place, e.value});
  return out;
}

// The nearest scope wins, so an inner definition hides an outer one of the same name. The owner is
// set only when the name is found.
ParameterScope::Entry* ParameterScope::find(const std::string& name, ParameterScope*& owner) {
  for (ParameterScope* s = this; s != nullptr; s = s->parent_) {
    const auto found = s->entries_.find(name);
    if (found != s->entries_.end()) {
      owner = s;
      return &found->second;
    }
  }
  return nullptr;
}

double ParameterScope::value_of(const std::string& name) {
  ParameterScope* owner = nullptr;
  Entry* e = find(name, owner);
  if (e == nullptr) {
    // The built-in constant is reached only after every scope has failed to supply the name, so a
    // netlist's own pi takes precedence and does not set the flag.
    if (name == "pi") {
      ParameterScope* root = this;
      while (root->parent_ != nullptr) root = root->parent_;
      root->pi_used_ = true;
      return std::numbers::pi;
    }
    throw ExpressionError{"the parameter " + name + " is not defined"};
  }
  if (e->value) return *e->value;
  // Meeting an entry that is still being evaluated means it depends on itself. With a = {b} and b
  // = {a}, asking for a stacks a, then b, then finds a again: "a -> b -> a". Evaluation looks only
  // in the owner and its parents, so a cycle lies within one scope and the owner's stack holds all
  // of it.
  if (e->evaluating) {
    const auto from = std::find(owner->evaluating_.begin(), owner->evaluating_.end(), name);
    std::string cycle;
    for (auto k = from; k != owner->evaluating_.end(); ++k) cycle += *k + " -> ";
    throw ExpressionError{"the parameters are defined in a cycle: " + cycle + name};
  }
  e->evaluating = true;
  owner->evaluating_.push_back(name);
  const std::string expression = e->expression;
  try {
    std::size_t end = 0;
    // Names in the text are resolved from the owner, not from the scope that asked, so an inner
    // parameter cannot change what an outer definition means.
    const double v = evaluate_expression(expression, 0, end, *owner);
    if (expression.find_first_not_of(" \t", end) != std::string::npos) {
      throw ExpressionError{"\"" + expression + "\" cannot be read past \"" +
                            expression.substr(0, end) + "\""};
    }
    e->value = v;
    e->evaluating = false;
    owner->evaluating_.pop_back();
    return v;
  } catch (const ExpressionError&) {
    // The mark and the stack are undone on failure too; otherwise the next lookup of this name
    // would report a cycle instead of the real error.
    e->evaluating = false;
    owner->evaluating_.pop_back();
    throw;
  }
}

namespace {

// A recursive-descent reader over one expression.
class ExpressionReader {
 public:
  ExpressionReader(std::string_view text, std::size_t from, ParameterScope& scope)
      : text_(text), at_(from), scope_(scope) {}

  // Lowest level of the grammar: sum, product, unary, power, primary, each calling the next
  // tighter one. The loop groups from the left, so 10-4-3 is 3.
  double sum() {
    double v = product();
    for (;;) {
      if (take('+')) {
        v += product();
      } else if (peek_minus()) {
        ++at_;
        v -= product();
      } else {
        return v;
      }
    }
  }
  std::size_t end() const { return at_; }

 private:
  double product() {
    double v = unary();
    for (;;) {
      if (peek() == '*' && next_is('*')) return v;  // ** belongs to the power
      if (take('*')) {
        v *= unary();
      } else if (take('/')) {
        const double d = unary();
        if (d == 0.0) throw ExpressionError{"a division by zero in \"" + std::string(text_) + "\""};
        v /= d;
      } else {
        return v;
      }
    }
  }
  // A sign binds less than a power: -2^2 is -4, as in ngspice.
  double unary() {
    if (take('-')) return -unary();
    if (take('+')) return unary();
    return power();
  }
  // Powers group from the left, as in ngspice: 2^3^2 is 64.
  double power() {
    double v = primary();
    for (;;) {
      if (take('^')) {
        v = checked(std::pow(v, signed_primary()));
      } else if (peek() == '*' && next_is('*')) {
        at_ += 2;
        v = checked(std::pow(v, signed_primary()));
      } else {
        return v;
      }
    }
  }
  // Lets an exponent carry a sign, as in 2^-1. It reads a primary and not a power, which keeps the
  // grouping from the left: 2^-1^2 is (2^-1)^2, 0.25.
  double signed_primary() {
    if (take('-')) return -signed_primary();
    if (take('+')) return signed_primary();
    return primary();
  }
  double primary() {
    skip_blanks();
    if (take('(')) return closed(')');
    if (take('{')) return closed('}');
    if (at_ < text_.size() &&
        (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
      const auto n = read_spice_number(text_.substr(at_), NumberPlace::Expression);
      if (!n) throw ExpressionError{"\"" + std::string(text_.substr(at_)) + "\" is not a number"};
      if (n->greek_mu) {
        throw ExpressionError{"\"" + std::string(text_.substr(at_, n->length)) +
                              "\" holds the Greek letter mu (U+03BC), which SPICE does not read as "
                              "micro: write u for micro"};
      }
      // Catches digits after the scale letter, as in 4k7. The whole part is what remains once the
      // scale and its tail are cut off, 4, and only the leading digits of the tail are used, so
      // 4k7ohm gets the advice 4.7k.
      if (!n->scale.empty() && !n->after_scale.empty() &&
          std::isdigit(static_cast<unsigned char>(n->after_scale[0]))) {
        const std::string written(text_.substr(at_, n->length));
        const std::string whole =
            written.substr(0, n->length - n->after_scale.size() - n->scale.size());
        const std::size_t digits = n->after_scale.find_first_not_of("0123456789");
        throw ExpressionError{"\"" + written + "\" in an expression is refused by SPICE; write " +
                              whole + "." + n->after_scale.substr(0, digits) + n->scale +
                              " for what it seems to mean"};
      }
      at_ += n->length;
      return n->value;
    }
    const std::string name = identifier();
    if (name.empty()) {
      throw ExpressionError{at_ < text_.size()
                                ? "\"" + std::string(text_) + "\" cannot be read at \"" +
                                      std::string(text_.substr(at_)) + "\""
                                : "\"" + std::string(text_) + "\" ends where a value is needed"};
    }
    // The bracket decides: a name followed by one is a function, so a parameter may share a
    // function's name and still be read.
    if (take('(')) return function(name);
    return scope_.value_of(name);
  }
  double closed(char close) {
    const double v = sum();
    if (!take(close)) {
      skip_blanks();
      // What stands where the bracket belongs: the end, or what the import does not read
      // (comparisons, a ? b : c, && ||).
      if (at_ < text_.size()) {
        throw ExpressionError{"\"" + std::string(text_) + "\" cannot be read at \"" +
                              std::string(text_.substr(at_)) +
                              "\" (the import reads + - * / ^, brackets and functions)"};
      }
      throw ExpressionError{"\"" + std::string(text_) + "\" lacks a '" + close + "'"};
    }
    return v;
  }
  // The opening bracket is already taken. At least one argument is read, so empty brackets fail
  // inside sum(), and arguments are evaluated before the name is recognised.
  double function(const std::string& name) {
    std::vector<double> args{sum()};
    while (take(',')) args.push_back(sum());
    if (!take(')')) throw ExpressionError{"\"" + std::string(text_) + "\" lacks a ')'"};
    // Checks the count before touching args[0], then refuses results such as log(0) or sqrt(-1),
    // which are not finite.
    const auto one = [&](double (*f)(double)) {
      if (args.size() != 1) throw ExpressionError{name + "() takes one value"};
      return checked(f(args[0]));
    };
    const auto two = [&] {
      if (args.size() != 2) throw ExpressionError{name + "() takes two values"};
    };
    if (name == "sqrt") return one([](double x) { return std::sqrt(x); });
    if (name == "exp") return one([](double x) { return std::exp(x); });
    // Both names give the natural logarithm; base ten needs log10.
    if (name == "log" || name == "ln") return one([](double x) { return std::log(x); });
    if (name == "log10") return one([](double x) { return std::log10(x); });
    if (name == "sin") return one([](double x) { return std::sin(x); });
    if (name == "cos") return one([](double x) { return std::cos(x); });
    if (name == "tan") return one([](double x) { return std::tan(x); });
    if (name == "atan") return one([](double x) { return std::atan(x); });
    if (name == "abs") return one([](double x) { return std::fabs(x); });
    if (name == "pow") {
      two();
      return checked(std::pow(args[0], args[1]));
    }
    if (name == "min" || name == "max") {
      two();
      return name == "min" ? std::min(args[0], args[1]) : std::max(args[0], args[1]);
    }
    throw ExpressionError{"the function " + name + "() is not one the import knows"};
  }
  double checked(double v) const {
    if (!std::isfinite(v))
      throw ExpressionError{"\"" + std::string(text_) + "\" has no finite value"};
    return v;
  }
  // Gives an empty string, consuming only blanks, when no letter or underscore comes next. Names
  // come out in lower case, so a parameter must be stored under a lower-case name to be found from
  // an expression.
  std::string identifier() {
    skip_blanks();
    const std::size_t from = at_;
    if (at_ < text_.size() &&
        (std::isalpha(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
      while (at_ < text_.size() &&
             (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
        ++at_;
    }
    return lower(text_.substr(from, at_ - from));
  }
  void skip_blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  // Moves past blanks even when nothing is taken, and gives '\0' at the end of the text.
  char peek() {
    skip_blanks();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  // Looks one character past the current position without skipping blanks, so peek() has to come
  // first to bring the position onto a character.
  bool next_is(char c) const { return at_ + 1 < text_.size() && text_[at_ + 1] == c; }
  bool peek_minus() { return peek() == '-'; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at_;
    return true;
  }

  // Only a view: the caller's text must outlive the reader.
  std::string_view text_;
  std::size_t at_;
  ParameterScope& scope_;
};

}  // namespace

// Stops at the first character that cannot continue the expression and reports its position in
// end, leaving the caller to judge the rest. If it throws, end is not set.
double evaluate_expression(std::string_view text, std::size_t from, std::size_t& end,
                           ParameterScope& scope) {
  ExpressionReader reader(text, from, scope);
  const double v = reader.sum();
  end = reader.end();
  return v;
}

// The length check keeps a lone quote from counting as both its opening and its closing mark, and
// makes it possible to strip two characters.
bool is_expression_field(std::string_view field) {
  return field.size() >= 2 && ((field.front() == '{' && field.back() == '}') ||
                               (field.front() == '\'' && field.back() == '\''));
}

double evaluate_value(std::string_view field, ParameterScope& scope) {
  if (is_expression_field(field)) {
    const std::string_view inner = field.substr(1, field.size() - 2);
    std::size_t end = 0;
    const double v = evaluate_expression(inner, 0, end, scope);
    // Only the outer marks were checked, so {a}+{b} arrives here as a}+{b: the reader stops after
    // a, and the remaining text is refused.
    if (inner.find_first_not_of(" \t", end) != std::string_view::npos) {
      throw ExpressionError{"the expression " + std::string(field) + " cannot be read past \"" +
                            std::string(inner.substr(0, end)) + "\""};
    }
    return v;
  }
  // A bare field must be a number; it is never looked up as a parameter.
  if (const auto n = spice_number(field)) return *n;
  throw ExpressionError{"\"" + std::string(field) + "\" is not a number"};
}
