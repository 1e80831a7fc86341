// An output of velk-sim that is written as the run goes and appears only whole: "-" is
// standard output; a pipe, terminal or device is written directly; a file is written to a
// temporary beside it and renamed over it at commit, so a failed run leaves no partial file.
#pragma once

#include <cstddef>
#include <string>

namespace velk {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // removes the temporary of an output never committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares the output. Symbolic links are followed to the file they name. False, with
  // *error such as "cannot write /a/b.png: No such file or directory", when it cannot be.
  bool open(const std::string& path, std::string* error);
  // Appends bytes; false from the first failed write on.
  bool write(const void* data, std::size_t size);
  bool write(const std::string& text) { return write(text.data(), text.size()); }
  // Writes out what is buffered, makes a file's bytes durable and closes it, not yet in
  // place. False with *error on failure (the temporary is then removed).
  bool finish(std::string* error);
  // Puts a finished file in place (nothing to do for a direct write).
  bool place(std::string* error);
  // finish, then place.
  bool commit(std::string* error) { return finish(error) && place(error); }
  // Removes the temporary (nothing is put in place).
  void discard();

  const std::string& path() const { return path_; }
  // errno of the first failed write, 0 while none failed.
  int writeErrno() const { return error_; }

 private:
  bool flushBuffer();
  bool failed(std::string* error, int err);

  std::string path_;    // as given
  std::string target_;  // the file put in place at commit; empty for a direct write
  std::string temp_;    // the temporary beside target_
  int fd_ = -1;
  bool finished_ = false;
  bool ownsFd_ = false;  // false for standard output
  int error_ = 0;        // errno of the first failed write
  std::string buffer_;
};

}  // namespace velk
