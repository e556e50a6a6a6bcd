/*
 * Prints a plug-in's report for the info, programs and chunk commands. PrintEffect writes one
 * aligned "name value" row per field through Field, with FourCC, FlagNames and CategoryName
 * turning raw numbers into readable text. PrintParameters and PrintPrograms each write a count
 * header and then one indented row per parameter or program, querying the plug-in through
 * VstInstance on every row.
 */
#include "CliReport.h"

#include <string>

#include "Printf.h"

namespace vsthost {

namespace {

// Renders the four bytes from the most significant down, so 0x41420A44 gives "AB.D": any byte
// outside printable ASCII (0x20 to 0x7E) shows as '.'.
std::string FourCC(VstInt32 id) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xFF);
    text += c >= 0x20 && c < 0x7F ? c : '.';
  }
  return text;
}

// Names the set flags in table order, separated by single spaces. Set bits the table does not list
// end up as one hex "other" item, so HasEditor, IsSynth and an unlisted bit give "HasEditor
// IsSynth other 0x..."; no flags give an empty string.
std::string FlagNames(VstInt32 flags) {
  static const struct {
    VstInt32 flag;
    const char* name;
  } kFlags[] = {
      {effFlagsHasEditor, "HasEditor"},
      {effFlagsCanMono, "CanMono"},
      {effFlagsCanReplacing, "CanReplacing"},
      {effFlagsProgramChunks, "ProgramChunks"},
      {effFlagsIsSynth, "IsSynth"},
      {effFlagsNoSoundInStop, "NoSoundInStop"},
      {effFlagsCanDoubleReplacing, "CanDoubleReplacing"},
  };
  std::string names;
  VstInt32 known = 0;
  for (const auto& f : kFlags) {
    // Collects every listed bit, whether set or not, so that the leftover bits can be found after
    // the loop.
    known |= f.flag;
    if (flags & f.flag) names += std::string(names.empty() ? "" : " ") + f.name;
  }
  if (flags & ~known) names += Printf("%sother 0x%x", names.empty() ? "" : " ", flags & ~known);
  return names;
}

const char* CategoryName(VstIntPtr category) {
  static const char* const kNames[] = {"unknown",   "effect",      "synth",       "analysis",
                                       "mastering", "spatializer", "room effect", "surround",
                                       "restoration", "offline",   "shell",       "generator"};
  // The range check keeps a plug-in's arbitrary return value from indexing past the table: 11
  // gives "generator", while 12 or -1 gives "?".
  return category >= 0 && category < static_cast<VstIntPtr>(sizeof kNames / sizeof kNames[0])
             ? kNames[category]
             : "?";
}

// Pads the name to 22 columns so that the values line up in one column.
void Field(std::ostream& out, const char* name, const std::string& value) {
  out << Printf("%-22s %s\n", name, value.c_str());
}

}  // namespace

void PrintEffect(VstInstance& plugin, std::ostream& out) {
  const AEffect& e = *plugin.Effect();
  const VstLibrary& library = plugin.Library();
  Field(out, "library", library.Path());
  std::string exports;
  // Lists which of the two entry-point names the library exports, in this order; it is empty when
  // it exports neither.
  for (const char* name : {"VSTPluginMain", "main"}) {
    if (library.Symbol(name)) exports += std::string(exports.empty() ? "" : " ") + name;
  }
  Field(out, "exports", exports);
  Field(out, "magic", Printf("0x%08x '%s'", static_cast<unsigned>(e.magic), FourCC(e.magic).c_str()));
  Field(out, "uniqueID", Printf("0x%08x '%s'", static_cast<unsigned>(e.uniqueID), FourCC(e.uniqueID).c_str()));
  Field(out, "version", std::to_string(e.version));
  Field(out, "numPrograms", std::to_string(e.numPrograms));
  Field(out, "numParams", std::to_string(e.numParams));
  Field(out, "numInputs", std::to_string(e.numInputs));
  Field(out, "numOutputs", std::to_string(e.numOutputs));
  // Shows the raw hex value first and the decoded names after it, so unlisted bits are still
  // visible in full.
  Field(out, "flags", Printf("0x%x %s", static_cast<unsigned>(e.flags), FlagNames(e.flags).c_str()));
  Field(out, "initialDelay", std::to_string(e.initialDelay));
  Field(out, "ioRatio", Printf("%g", e.ioRatio));
  // These three rows only say whether the callback pointer is set; none of the callbacks is
  // called.
  Field(out, "process", e.process ? "yes" : "no");
  Field(out, "processReplacing", e.processReplacing ? "yes" : "no");
  Field(out, "processDoubleReplacing", e.processDoubleReplacing ? "yes" : "no");
  Field(out, "effect name", plugin.EffectName());
  Field(out, "vendor", plugin.VendorString());
  Field(out, "product", plugin.ProductString());
  Field(out, "vendor version", std::to_string(plugin.VendorVersion()));
  Field(out, "VST version", std::to_string(plugin.VstVersion()));
  const VstIntPtr category = plugin.Category();
  Field(out, "category", Printf("%d %s", static_cast<int>(category), CategoryName(category)));
}

// Rows stop at index `listed`, so with listed 3 and 10 parameters, rows 0 to 2 print and then "...
// 7 more". When listed is at least the count, every row prints and no tail line appears; listed 0
// prints only the tail line.
void PrintParameters(VstInstance& plugin, std::ostream& out, int listed) {
  out << Printf("parameters (%d)\n", plugin.NumParams());
  for (int i = 0; i < plugin.NumParams(); ++i) {
    // This check runs inside the loop, so the tail line appears only when some parameter is
    // actually left out.
    if (i == listed) {
      out << Printf("  ... %d more\n", plugin.NumParams() - listed);
      break;
    }
    out << Printf("  %4d  %-24s %-10s %-16s %.6f\n", i, plugin.ParamName(i).c_str(),
                  plugin.ParamLabel(i).c_str(), plugin.ParamDisplay(i).c_str(),
                  static_cast<double>(plugin.GetParameter(i)));
  }
}

void PrintPrograms(VstInstance& plugin, std::ostream& out) {
  // The current program is read once, before the rows, and then marked with '*' on its row.
  const int current = plugin.Program();
  out << Printf("programs (%d, current %d)\n", plugin.NumPrograms(), current);
  for (int i = 0; i < plugin.NumPrograms(); ++i) {
    out << Printf("  %4d%c %s\n", i, i == current ? '*' : ' ', plugin.ProgramNameIndexed(i).c_str());
  }
}

}  // namespace vsthost
