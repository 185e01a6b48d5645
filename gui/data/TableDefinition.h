// The text of column definitions (the Col property of a table): integers,
// booleans (True, False), reals, quoted strings ('it''s', control
// characters as #13) and lists in parentheses, separated by blanks or line
// ends.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ramvex {

// A table operation that cannot be carried out, or a column definition that
// cannot be read.  what() is the message for the user.
class ETableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDefinitionWriter {
 public:
  void Int(long long v);
  void Bool(bool v);
  void Real(long double v);
  void String(std::string_view v);
  void BeginList();
  void EndList();
  void NewLine();
  const std::string& Text() const { return text_; }

 private:
  void Separate();
  std::string text_;
};

// Every reading failure is an ETableError naming what was expected and
// where.
class TDefinitionReader {
 public:
  explicit TDefinitionReader(std::string_view text) : text_(text) {}
  int Int();
  bool Bool();
  long double Real();
  std::string String();
  void BeginList();
  // True and consumed when the next item closes a list.
  bool EndOfList();
  bool NextIsString();
  bool NextIsList();
  bool AtEnd();

 private:
  void SkipBlanks();
  std::string Word();
  [[noreturn]] void Fail(const char* what) const;
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace ramvex
