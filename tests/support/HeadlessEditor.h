// The window layer of the tests and fuzzers: the editor the plug-in
// constructor builds, with a window that only exists on paper. Opening
// succeeds for any parent; repaint requests are painted at once and
// recorded, text draws are captured instead of rendered, web pages and text
// entries are recorded. Images come from the plug-in's resource list and its
// img/ folder in the source tree, keyed by resource id as in the built
// library, each plug-in in a cache namespace of its own.
#pragma once

#include <string>
#include <vector>

#include "IGraphicsLice.h"

class HeadlessEditor final : public IGraphicsLice {
 public:
  struct TextDraw {
    ITextStyle style;
    std::string text;
    IBounds bounds;
  };

  HeadlessEditor(IPlugBase& plug, int width, int height, int framesPerSecond, void* module);
  ~HeadlessEditor() override;

  // The editor a plug-in built, or null when it has none of this kind.
  static HeadlessEditor* Of(IPlugBase& plug);
  // Decodes made by every headless editor of the process so far.
  static int ImageLoads();
  // Until reset, editors made from now on look for their images in a library
  // that has none (a build whose images went missing).
  static void SimulateMissingImages(bool missing);

  bool CanOpenWindow() const override { return true; }
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void OnIdle() override { ++idleCalls; }
  void* NativeWindow() const override { return mOpen ? const_cast<HeadlessEditor*>(this) : nullptr; }
  void RequestRepaint(const IBounds& r) override;
  bool PresentBounds(const IBounds& r) override;
  bool DrawTextInBounds(const ITextStyle& style, const char* text, const IBounds& bounds) override;
  bool OpenTextEntryWindow(const ITextEntryRequest& request) override;
  void CloseTextEntryWindow() override { entryOpen = false; }
  void ReadTextEntry(char* text, int size) override;
  void WriteTextEntry(const char* text) override { entryText = text; }
  bool OpenWebPage(const char* address, const char* title, const char* confirmation,
                   const char* failureText) override;
  PixBitmap* LoadImageResource(int resourceId, const char* fileName) override;
  void HostFolder(char* out) override { out[0] = '\0'; }
  void ModuleFolder(char* out) override { out[0] = '\0'; }
  void AskForFile(char* out, int, const char*) override { out[0] = '\0'; }
  bool AskForColour(IRgba&, const char*) override { return false; }

  // Paints until no control needs painting (at most a few passes), as the
  // window's timer would; the records are cleared afterwards.
  void Settle();
  void ClearRecords();

  std::vector<IBounds> repaints;   // RequestRepaint, in order
  std::vector<IBounds> presented;  // PresentBounds, in order
  std::vector<TextDraw> texts;     // DrawTextInBounds, in order
  std::vector<std::string> webPages;
  bool webPageOpens = true;  // what OpenWebPage answers
  bool entryOpen = false;
  ITextEntryRequest entryRequest{};
  std::string entryText;
  int idleCalls = 0;

 private:
  bool mOpen = false;
};
