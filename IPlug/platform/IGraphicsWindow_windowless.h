// The window layer of a platform that has none yet: the editor is built, laid
// out and can paint into its surface, but it never opens a window, so the
// plug-in reports no editor to the host. Images come from the library's own
// embedded resources.
#pragma once

#include "IGraphicsLice.h"

class IGraphicsWindow final : public IGraphicsLice {
 public:
  IGraphicsWindow(IPlugBase& plug, int width, int height, int framesPerSecond, void* module)
      : IGraphicsLice(plug, width, height, framesPerSecond, module) {}

  bool CanOpenWindow() const override { return false; }
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}
  void OnIdle() override {}
  void* NativeWindow() const override { return nullptr; }
  void RequestRepaint(const IBounds&) override {}
  bool PresentBounds(const IBounds&) override { return true; }
  bool DrawTextInBounds(const ITextStyle&, const char*, const IBounds&) override { return true; }
  bool OpenTextEntryWindow(const ITextEntryRequest&) override { return false; }
  void CloseTextEntryWindow() override {}
  void ReadTextEntry(char* text, int) override { text[0] = '\0'; }
  void WriteTextEntry(const char*) override {}
  bool OpenWebPage(const char*, const char*, const char*, const char*) override { return false; }
  PixBitmap* LoadImageResource(int resourceId, const char* fileName) override {
    return LoadImageFromModule(Module(), resourceId, fileName);
  }
  void HostFolder(char* out) override { out[0] = '\0'; }
  void ModuleFolder(char* out) override { out[0] = '\0'; }
  void AskForFile(char* out, int, const char*) override { out[0] = '\0'; }
  bool AskForColour(IRgba&, const char*) override { return false; }

};
