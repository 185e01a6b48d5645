// Where the program keeps its settings from one start to the next: the
// organisation, the application and the group of this version.  Every
// window that remembers something opens its settings with these names.
#pragma once

namespace ramvex {

inline constexpr char kSettingsOrganization[] = "Dalmor";
inline constexpr char kSettingsApplication[] = "RAMVEX";
inline constexpr char kSettingsGroup[] = "2015.5.13";
// The text editor's command, in that group.
inline constexpr char kTextEditorKey[] = "Word Processor";
// Whether results are analysed and shown as the user types.
inline constexpr char kLivePreviewKey[] = "LivePreview";

}  // namespace ramvex
