#pragma once
// Plain text lines to stderr and to velmora.log in the data folder; error lines are marked.
#include <string>
#include <vector>

namespace velmora {

class Log {
  public:
    static void info(const std::string& line);
    static void error(const std::string& line);

    // Tests read what was logged.
    static void startCapture();
    static void stopCapture();
    static std::vector<std::string> captured();
    static bool contains(const std::string& fragment);
    // Stops writing to stderr (the file and the capture still get every line).
    static void setQuiet(bool quiet);
    static void closeFile();
};

} // namespace velmora
