// Token reader for the program's text files (project data files, stage
// files, plot data): the whole file is read at once and handed out as
// blank- or tab-separated words, integers, reals or whole lines.  The text is
// kept whole; lines and words are places in it, so that a file of many
// short numbers costs no string per line or word.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ramvex {

// A file that cannot be read, or a word that is not what the caller wants.
// what() is the message for the user.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Everything the stream still holds, read block by block from its buffer;
// the stream's state and a read error's exception are those of reading it
// character by character.
std::string ReadStreamText(std::istream& in);

class TWordReader {
 public:
  // Reads the whole file; fails with EInOutError when it cannot be opened.
  explicit TWordReader(const std::filesystem::path& path);
  // Reads from text already in memory.
  static TWordReader FromText(std::string_view text);

  bool AtEnd() const { return line_ == lines_.size(); }
  // Words of the current line (0 at the end).
  int WordCount() const;

  // The next word, moving past lines without words when the current line
  // is used up.  The position stays on a line after its last word.
  std::string NextWord();
  long double ReadReal();
  int ReadInteger();
  // The full text of the current line; the position moves to the start of
  // the following line.  Right after the last word of a line this is that
  // same line.
  std::string ReadLine();

  // 0-based position.
  std::size_t LineIndex() const { return line_; }
  std::size_t WordIndex() const { return word_; }
  std::size_t LineCount() const { return lines_.size(); }

 private:
  // A line is [Begin, End) of the text without its line end; its words
  // are words_[FirstWord, the next line's FirstWord).
  struct TLineSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t FirstWord = 0;
  };
  struct TWordSpan {
    std::size_t Begin = 0;
    std::size_t Size = 0;
  };

  TWordReader() = default;
  void Split();
  std::size_t WordsOn(std::size_t line) const;
  std::string_view Next();
  [[noreturn]] void FailItem(const char* expected) const;

  std::string text_;
  std::vector<TLineSpan> lines_;
  std::vector<TWordSpan> words_;
  std::size_t line_ = 0;
  std::size_t word_ = 0;
};

}  // namespace ramvex
