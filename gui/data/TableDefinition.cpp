#include "TableDefinition.h"

#include "NumberText.h"

namespace ramvex {

void TDefinitionWriter::Separate() {
  if (!text_.empty() && text_.back() != '\n' && text_.back() != '(') text_ += ' ';
}

void TDefinitionWriter::Int(long long v) {
  Separate();
  text_ += std::to_string(v);
}

void TDefinitionWriter::Bool(bool v) {
  Separate();
  text_ += v ? "True" : "False";
}

void TDefinitionWriter::Real(long double v) {
  Separate();
  std::string s = FormatGeneral(v, 18);
  // A real always shows a point or an exponent, so it never reads as an
  // integer.
  if (s.find_first_of(".E") == std::string::npos) s += ".0";
  text_ += s;
}

void TDefinitionWriter::String(std::string_view v) {
  Separate();
  bool quoted = false;
  if (v.empty()) text_ += "''";
  for (char ch : v) {
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x20) {
      if (quoted) text_ += '\'';
      quoted = false;
      text_ += '#' + std::to_string(u);
      continue;
    }
    if (!quoted) text_ += '\'';
    quoted = true;
    if (ch == '\'') text_ += '\'';
    text_ += ch;
  }
  if (quoted) text_ += '\'';
}

void TDefinitionWriter::BeginList() {
  Separate();
  text_ += '(';
}

void TDefinitionWriter::EndList() { text_ += ')'; }

void TDefinitionWriter::NewLine() { text_ += '\n'; }

void TDefinitionReader::SkipBlanks() {
  while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
}

void TDefinitionReader::Fail(const char* what) const {
  throw ETableError(std::string(what) + " expected at position " + std::to_string(pos_));
}

std::string TDefinitionReader::Word() {
  SkipBlanks();
  size_t b = pos_;
  while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ' && text_[pos_] != '(' &&
         text_[pos_] != ')' && text_[pos_] != '\'' && text_[pos_] != '#') {
    ++pos_;
  }
  return std::string(text_.substr(b, pos_ - b));
}

int TDefinitionReader::Int() {
  size_t start = pos_;
  std::string w = Word();
  long double v = 0;
  if (w.empty() || w.find_first_of(".eE") != std::string::npos || ParseReal(w, v) != RealParse::Ok ||
      v < -2147483648.0L || v > 2147483647.0L) {
    pos_ = start;
    Fail("Integer");
  }
  return static_cast<int>(v);
}

bool TDefinitionReader::Bool() {
  size_t start = pos_;
  std::string w = Word();
  if (w == "True") return true;
  if (w == "False") return false;
  pos_ = start;
  Fail("Boolean");
}

long double TDefinitionReader::Real() {
  size_t start = pos_;
  std::string w = Word();
  long double v = 0;
  if (w.empty() || ParseReal(w, v) != RealParse::Ok) {
    pos_ = start;
    Fail("Real");
  }
  return v;
}

bool TDefinitionReader::NextIsString() {
  SkipBlanks();
  return pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#');
}

bool TDefinitionReader::NextIsList() {
  SkipBlanks();
  return pos_ < text_.size() && text_[pos_] == '(';
}

bool TDefinitionReader::AtEnd() {
  SkipBlanks();
  return pos_ >= text_.size();
}

std::string TDefinitionReader::String() {
  if (!NextIsString()) Fail("String");
  std::string s;
  while (pos_ < text_.size()) {
    if (text_[pos_] == '\'') {
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) Fail("Closing quote");
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            s += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        s += text_[pos_++];
      }
    } else if (text_[pos_] == '#') {
      ++pos_;
      size_t b = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && pos_ - b < 3) ++pos_;
      if (pos_ == b) Fail("Character code");
      int code = std::stoi(std::string(text_.substr(b, pos_ - b)));
      if (code > 255) Fail("Character code");
      s += static_cast<char>(code);
    } else {
      break;
    }
  }
  return s;
}

void TDefinitionReader::BeginList() {
  SkipBlanks();
  if (pos_ >= text_.size() || text_[pos_] != '(') Fail("List");
  ++pos_;
}

bool TDefinitionReader::EndOfList() {
  SkipBlanks();
  if (pos_ >= text_.size()) Fail("Closing parenthesis");
  if (text_[pos_] != ')') return false;
  ++pos_;
  return true;
}

}  // namespace ramvex
