#pragma once
// A running spades-sim --serve with pipes to its standard input and output, asked one line at a time.
#include <sys/types.h>

#include <string>

class ServeProcess {
 public:
  ServeProcess();
  ~ServeProcess();
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Writes the bytes as they are (no newline added); false when the server is gone.
  bool send(const std::string& bytes);
  // The next answer line without its newline; empty at the end of the server's output.
  std::string readLine();
  // send(line + "\n") and readLine().
  std::string ask(const std::string& line);
  // Closes the server's input and waits for it: its exit status, and its peak resident memory in KiB.
  int finish(long& maxResidentKiB);

 private:
  pid_t pid_ = -1;
  int toServer_ = -1;
  int fromServer_ = -1;
  std::string pending_;  // read past the last line returned
};
