#include "WordRead.h"

#include <cmath>
#include <fstream>
#include <istream>

#include "NumberText.h"

namespace ramvex {

namespace {

const char kIncomplete[] = "This file either invalid or incomplete.";

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string ReadStreamText(std::istream& in) {
  std::string text;
  // Blocks no larger than a file buffer are taken through it, so that a
  // read error (a folder) fails as reading by characters does, with the
  // same message.
  char block[4096];
  for (std::streamsize n; (n = in.rdbuf()->sgetn(block, sizeof block)) > 0;) text.append(block, static_cast<size_t>(n));
  return text;
}

TWordReader::TWordReader(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError("Cannot open file " + path.string());
  text_ = ReadStreamText(in);
  if (in.bad()) throw EInOutError("Cannot read file " + path.string());
  Split();
}

TWordReader TWordReader::FromText(std::string_view text) {
  TWordReader r;
  r.text_ = text;
  r.Split();
  return r;
}

void TWordReader::Split() {
  // Lines end in CR LF, LF or a lone CR; a final line end does not start
  // another line.
  const char* const s = text_.data();
  const size_t n = text_.size();
  size_t i = 0;
  while (i < n) {
    size_t end = i;
    while (end < n && s[end] != '\r' && s[end] != '\n') ++end;
    lines_.push_back({i, end, words_.size()});
    // Trim drops every control character at the ends, as blanks.
    size_t b = i;
    size_t e = end;
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    while (b < e) {
      while (b < e && IsSeparator(s[b])) ++b;
      const size_t start = b;
      while (b < e && !IsSeparator(s[b])) ++b;
      if (b > start) words_.push_back({start, b - start});
    }
    i = end;
    if (i < n && s[i] == '\r') {
      ++i;
      if (i < n && s[i] == '\n') ++i;
    } else if (i < n) {
      ++i;  // '\n'
    }
  }
}

size_t TWordReader::WordsOn(size_t line) const {
  const size_t next = line + 1 < lines_.size() ? lines_[line + 1].FirstWord : words_.size();
  return next - lines_[line].FirstWord;
}

int TWordReader::WordCount() const { return AtEnd() ? 0 : static_cast<int>(WordsOn(line_)); }

std::string_view TWordReader::Next() {
  while (line_ < lines_.size() && word_ >= WordsOn(line_)) {
    ++line_;
    word_ = 0;
  }
  if (line_ >= lines_.size()) throw EInOutError(kIncomplete);
  const TWordSpan w = words_[lines_[line_].FirstWord + word_++];
  return std::string_view(text_).substr(w.Begin, w.Size);
}

std::string TWordReader::NextWord() { return std::string(Next()); }

void TWordReader::FailItem(const char* expected) const {
  throw EInOutError("Error on Line " + std::to_string(line_ + 1) + " Item " + std::to_string(word_) + "\r" +
                    expected);
}

long double TWordReader::ReadReal() {
  const std::string_view word = Next();
  long double value = 0;
  // The engine's plot data may hold reals below 1E-99 in Fortran's form.
  if (ParseEngineReal(word, value) != RealParse::Ok) FailItem("A floating point number was expected but not found.");
  return value;
}

int TWordReader::ReadInteger() {
  const std::string_view word = Next();
  long double value = 0;
  if (ParseReal(word, value) != RealParse::Ok || value != std::trunc(value) || value < -2147483648.0L ||
      value > 2147483647.0L) {
    FailItem("An integer was expected but not found.");
  }
  return static_cast<int>(value);
}

std::string TWordReader::ReadLine() {
  if (line_ >= lines_.size()) throw EInOutError(kIncomplete);
  const TLineSpan l = lines_[line_];
  ++line_;
  word_ = 0;
  return text_.substr(l.Begin, l.End - l.Begin);
}

}  // namespace ramvex
