#pragma once
// What the game may ask about the device it runs on (shown in feedback mails and analytics).
// Read once from the system: the model from the firmware tables, the OS from uname, memory from
// /proc/meminfo, the processor from /proc/cpuinfo; the graphics device is told by the window
// backend when its GL context opens. DeviceServices hands it out.
#include <string>

namespace velmora {

class DeviceInfo {
  public:
    std::string deviceModel;     // "LENOVO 20XW" or the machine type when unknown
    std::string deviceName;      // the host name
    std::string operatingSystem; // "Linux 6.1.0-18-amd64 x86_64"
    std::string processorType;   // "AMD Ryzen 7 5800X 8-Core Processor"
    int processorCount = 0;
    int systemMemorySize = 0;       // MB
    std::string graphicsDeviceName; // GL renderer string; empty without GL
    std::string graphicsDeviceVersion;
    int graphicsMemorySize = 0; // MB, 0 when the driver does not tell

    static const DeviceInfo& current();
    // Told by the window backend once its GL context is current.
    static void setGraphicsDevice(const std::string& name, const std::string& version, int memoryMB);

    // ---- parsers of the system files (tests feed them text)
    static int memoryMBFromMeminfo(const std::string& meminfo);
    static std::string processorFromCpuinfo(const std::string& cpuinfo);
    static int processorCountFromCpuinfo(const std::string& cpuinfo);
    static void resetStatics();

  private:
    static DeviceInfo& mutableCurrent();
};

} // namespace velmora
