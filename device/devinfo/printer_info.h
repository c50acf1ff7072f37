#pragma once
// The printers the library answers for: one target per USB printer, or one
// made from a given device ID, each tied to its model file by "MDL".
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "device_id.h"
#include "velwin/setupapi.h"

namespace devinfo {

// The USB side: the platform's set of present USB printer interfaces, the
// device paths of those served by "usbprint", and an opened printer.
class CUSBConnect {
 public:
  CUSBConnect() = default;
  CUSBConnect(const CUSBConnect&) = delete;
  CUSBConnect& operator=(const CUSBConnect&) = delete;
  virtual ~CUSBConnect();

  // 1 when the set was made (the records are then this enumeration's), 0
  // when not (the previous records stay).
  int EnumeratePrinters();
  // Reads the interface's "Port Number" into *port; a missing key or value
  // leaves it as it was.
  void GetPortNumber(const std::u16string& path, int32_t* port);
  const std::list<std::u16string>& paths() const { return paths_; }

  // The opened printer, closed by the next open or the destructor.
  HANDLE printer = INVALID_HANDLE_VALUE;

 private:
  bool MakeSet();

  HDEVINFO set_ = INVALID_HANDLE_VALUE;
  std::list<std::u16string> paths_;
};

class CPrinterInfo {
 public:
  virtual ~CPrinterInfo() = default;
  // 1 when a device ID was read from the printer.
  int ReadDeviceId();
  void SetModelFile(const std::string& path);

  CParseDeviceID parser;
  std::u16string device_id;
  int32_t port_number = 0;
  CUSBConnect connection;
  std::u16string name;
  std::string model_file;
};

class CPrinterInfoList {
 public:
  virtual ~CPrinterInfoList() = default;

  // Sets the model files' folder (a backslash appended when missing) and
  // adds every "velyp*.xml" there to the catalogue.
  void SetXmlDir(std::u16string directory);
  void LoadModelFiles();
  void Refresh();
  void SetDeviceId(const std::u16string& text);
  int MatchModel(CPrinterInfo* target);

  std::list<std::unique_ptr<CPrinterInfo>>& targets() { return targets_; }
  const std::u16string& xml_dir() const { return xml_dir_; }
  const std::map<std::u16string, std::string>& models() const { return models_; }

 private:
  void AddTarget(std::unique_ptr<CPrinterInfo> target);

  CUSBConnect connection_;
  std::list<std::unique_ptr<CPrinterInfo>> targets_;
  std::map<std::u16string, std::string> models_;
  std::u16string xml_dir_;
};

}  // namespace devinfo
