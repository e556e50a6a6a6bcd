// The plug-in libraries' editors as a host shows them: loaded, opened, their
// editors in a host window of the host tool (HostWindow.h), driven by the
// window system's own messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditorSession.h"
#include "PluginLibraries.h"

struct EditorPlugin {
  const char* name;
  int width;
  int height;
};

inline const EditorPlugin kKettleby{"Kettleby", 800, 400};
inline const EditorPlugin kTonarium{"Tonarium", 800, 478};
inline const EditorPlugin kHarmonard{"Harmonard", 800, 400};
inline const EditorPlugin kEditorPlugins[] = {kKettleby, kTonarium, kHarmonard};

inline std::ostream& operator<<(std::ostream& out, const EditorPlugin& p) { return out << p.name; }

// Loaded and opened at 48 kHz with blocks of 512, as a host does before it
// shows an editor.
inline std::unique_ptr<vsthost::VstInstance> LoadPlugin(const EditorPlugin& plugin) {
  auto instance = OpenPlugin(LibraryNamed(plugin.name));
  if (instance) {
    instance->SetSampleRate(48000.0);
    instance->SetBlockSize(512);
  }
  return instance;
}

// A plug-in with its editor open in a host window, after a script (a first
// paint by default). Null members when the library could not be loaded.
struct ShownEditor {
  std::unique_ptr<vsthost::VstInstance> plugin;
  std::unique_ptr<vsthost::EditorSession> session;  // goes first
};

inline ShownEditor ShowEditor(const EditorPlugin& p, const std::string& script = "wait 60") {
  ShownEditor shown;
  shown.plugin = LoadPlugin(p);
  if (!shown.plugin) return shown;
  shown.session = std::make_unique<vsthost::EditorSession>(*shown.plugin);
  shown.session->Open();
  shown.session->Play(script);
  return shown;
}

// A figure of HostWindow::Resources by name; -1 when there is none.
inline long long Figure(vsthost::HostWindow& window, const std::string& name) {
  for (const vsthost::ResourceFigure& figure : window.Resources()) {
    if (figure.name == name) return figure.value;
  }
  return -1;
}

// Pixels of the rectangle that differ between two pictures of one editor.
inline int CountDiffering(const vsthost::Picture& a, const vsthost::Picture& b, int left, int top,
                          int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) n += a.At(x, y) != b.At(x, y);
  }
  return n;
}
