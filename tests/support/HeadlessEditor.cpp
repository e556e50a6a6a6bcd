/*
 * A window-less editor for tests. It records repaints, presented bounds, drawn texts and web-page
 * requests instead of drawing to a screen, and it loads images from the plug-in's source folder.
 * MakeEditor passes in, as the module, either a ResourceList parsed from the plug-in's .rc file or
 * an empty list when missing images are simulated. LoadImageResource reads that module back to
 * find files. Opening and closing only toggle a flag. Settle paints until nothing is dirty, then
 * drops the records.
 */
#include "HeadlessEditor.h"

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "IPlugBase.h"
#include "PixImageLoaders.h"

namespace {

// Counts bitmaps decoded by every editor together; ImageLoads reports it.
std::atomic<int> gImageLoads{0};
// MakeEditor reads this when it creates an editor, so it affects only editors made after it is
// set.
std::atomic<bool> gMissingImages{false};

// A plug-in's resource list (IPlug/<Name>/<Name>.rc): id -> file, relative to
// the plug-in's folder. Stands in for the library module of that plug-in.
struct ResourceList {
  std::string folder;
  std::map<int, std::string> files;
};

// Parses each plug-in's list once and caches it. The mutex covers editors created at the same
// time, and pointers into the std::map stay valid as later entries are added.
ResourceList* ResourcesOf(const std::string& plugin) {
  static std::mutex mutex;
  static std::map<std::string, ResourceList> lists;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = lists.find(plugin);
  if (found != lists.end()) return &found->second;
  ResourceList& list = lists[plugin];
  list.folder = std::string(FERN_SOURCE_DIR) + "/IPlug/" + plugin + "/";
  // A missing .rc file leaves the list empty, so every image lookup fails.
  std::ifstream rc(list.folder + plugin + ".rc");
  std::string line;
  while (std::getline(rc, line)) {
    std::istringstream fields(line);
    int id = 0;
    std::string type, file;
    // A line counts only with an id, a type and a quoted file name; any other line is skipped.
    if (!(fields >> id >> type >> file) || file.size() < 3 || file.front() != '"') continue;
    // Strips the quotes, so "knob.png" becomes knob.png. With no closing quote, find gives npos
    // and substr keeps the rest.
    list.files[id] = file.substr(1, file.find('"', 1) - 1);
  }
  return &list;
}

// No plug-in's resources: the module of the test program itself.
ResourceList gNoImages;

}  // namespace

HeadlessEditor::HeadlessEditor(IPlugBase& plug, int width, int height, int framesPerSecond, void* module)
    : IGraphicsLice(plug, width, height, framesPerSecond, module) {}

HeadlessEditor::~HeadlessEditor() { CloseEditorWindow(); }

HeadlessEditor* HeadlessEditor::Of(IPlugBase& plug) { return dynamic_cast<HeadlessEditor*>(plug.Editor()); }

int HeadlessEditor::ImageLoads() { return gImageLoads.load(); }

void HeadlessEditor::SimulateMissingImages(bool missing) { gMissingImages = missing; }

void* HeadlessEditor::OpenEditorWindow(void* parentWindow) {
  // A null parent returns null and leaves the open state as it was.
  if (!parentWindow) return nullptr;  // a child window needs its parent
  CloseEditorWindow();
  mOpen = true;
  // Marking everything dirty makes the next paint cover every control.
  MarkAllDirty();
  return this;
}

void HeadlessEditor::CloseEditorWindow() {
  if (!mOpen) return;
  // An open text entry is closed before its request is forgotten.
  if (HasTextEntry()) CloseTextEntryWindow();
  ForgetTextEntry();
  mOpen = false;
}

void HeadlessEditor::RequestRepaint(const IBounds& r) {
  repaints.push_back(r);
  PaintBounds(r);
}

bool HeadlessEditor::PresentBounds(const IBounds& r) {
  presented.push_back(r);
  return true;
}

bool HeadlessEditor::DrawTextInBounds(const ITextStyle& style, const char* text, const IBounds& bounds) {
  if (text) texts.push_back({style, text, bounds});
  return true;
}

bool HeadlessEditor::OpenTextEntryWindow(const ITextEntryRequest& request) {
  entryOpen = true;
  entryRequest = request;
  entryRequest.text = nullptr;  // the caller's buffer does not outlive the call
  entryRequest.list = nullptr;
  entryText = request.text;
  return true;
}

void HeadlessEditor::ReadTextEntry(char* text, int size) {
  if (size <= 0) return;
  // Copies at most size-1 characters and then terminates: size 4 with entryText "12345" gives
  // "123".
  const std::string cut = entryText.substr(0, static_cast<size_t>(size - 1));
  cut.copy(text, cut.size());
  text[cut.size()] = '\0';
}

bool HeadlessEditor::OpenWebPage(const char* address, const char*, const char*, const char*) {
  webPages.push_back(address);
  // webPageOpens chooses the answer, so a test can act out a failed open.
  return webPageOpens;
}

PixBitmap* HeadlessEditor::LoadImageResource(int resourceId, const char* fileName) {
  // Module() holds the ResourceList that MakeEditor passed in.
  const auto* list = static_cast<const ResourceList*>(Module());
  auto file = list->files.find(resourceId);
  if (file == list->files.end()) return nullptr;
  // As in the built library: the id picks the image, the name the decoder.
  const std::string path = list->folder + file->second;
  const std::string name = fileName ? fileName : "";
  // rfind gives npos when there is no dot, and npos+1 wraps to 0, so the whole name is compared.
  // An unknown extension loads nothing.
  const std::string extension = name.substr(name.rfind('.') + 1);
  PixBitmap* bitmap = nullptr;
  if (extension == "png") bitmap = PixLoadPngFile(path.c_str(), nullptr);
  if (extension == "jpg" || extension == "jpeg") bitmap = PixLoadJpegFile(path.c_str(), nullptr);
  if (bitmap) ++gImageLoads;
  return bitmap;
}

void HeadlessEditor::Settle() {
  const IBounds all{0, 0, Width(), Height()};
  IBounds dirty;
  // Repaints the whole view while anything is dirty, for at most four passes, then drops what the
  // painting recorded.
  for (int pass = 0; pass < 4 && CollectDirtyBounds(dirty); ++pass) {
    PaintBounds(all);
    dirty = {};
  }
  ClearRecords();
}

void HeadlessEditor::ClearRecords() {
  repaints.clear();
  presented.clear();
  texts.clear();
  webPages.clear();
}

std::unique_ptr<IGraphicsBase> MakeEditor(IPlugBase& plug, int width, int height, int framesPerSecond) {
  // With missing images simulated, the empty list makes every image lookup return null.
  void* module = gMissingImages ? &gNoImages : ResourcesOf(plug.EffectName());
  return std::make_unique<HeadlessEditor>(plug, width, height, framesPerSecond, module);
}
