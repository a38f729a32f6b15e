// The backend without a window: no pixels and no sound, but the screen has a size, so
// cameras project and canvases lay out exactly as in a window of that size.
#pragma once

#include "platform/backend/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  bool Open(const BackendOptions& options) override;
  void Close() override {}
  bool PumpEvents() override { return true; }
  void Present(Engine& engine) override;
  void CaptureNextFrame() override {}
  bool SaveScreenshot(const std::string& file) override;
  const std::vector<uint8_t>& CapturedPixels(int& width, int& height) const override {
    static const std::vector<uint8_t> none;
    width = height = 0;
    return none;
  }
  bool HasWindow() const override { return false; }
  DrawStats LastDrawStats() const override { return {}; }
};

}  // namespace engine
