#pragma once
// The print-time data manager: a data manager over an event object's
// device-model manager with its own resource and layout handlers, for the
// messages of one step; a constraint handler only for a step that opens a
// dialog.
#include <memory>
#include <string>

#include "constraint/handler/cst_handler.h"
#include "description/layout/layout_handler.h"
#include "description/resource/resource_handler.h"
#include "model/datamgr/cdata_mgr.h"

class PrintTimeData {
 public:
  explicit PrintTimeData(Qvpf::CDeviceModelMgr& manager);
  ~PrintTimeData();
  PrintTimeData(const PrintTimeData&) = delete;
  PrintTimeData& operator=(const PrintTimeData&) = delete;

  Qvpf::CDataMgr& Data() { return data_; }
  // False for a manager without a description: no layouts, no dialogs.
  bool HasLayouts() const { return layout_ != nullptr; }
  // Gives the data manager the model's constraint handler, which a dialog's
  // controls need; false for a manager without a description.
  bool UseConstraints();
  // The string resource libraries the messages load their texts from.
  std::u16string StringModule();
  // A string of those libraries; false when it cannot be had.
  bool LoadString(UINT id, std::u16string* text);

  // Shows message `Message` owned by the active window; its answer.
  template <class Message>
  int Show() {
    Message message(&data_, StringModule(), Owner());
    return message.Show();
  }

 private:
  static HWND Owner();
  Qvpf::CDeviceModelMgr& manager_;
  Qvpf::CDataMgr data_;
  std::unique_ptr<Qvpf::CResourceHandler> resources_;
  std::unique_ptr<Qvpf::CLayoutHandler> layout_;
  std::unique_ptr<Qvpf::CCstHandler> constraints_;
};
