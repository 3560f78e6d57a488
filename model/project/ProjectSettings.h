#pragma once
// The settings of the open project beside its four lists: the terminal model,
// the code option, the parentheses option, the two multitasking times and the
// serial port. They are project data as the lists are: every change of one
// goes through ChangeProjectSetting, which marks the project changed (the
// close and the compile ask to save it, Save writes it) and, for a setting
// the compile or the program image depends on, marks the project to be
// compiled again before it is sent.
//
// A change is a new value: setting the value a setting holds changes
// nothing, and a setting changed and changed back stays changed, as a list
// edited and edited back does (the program image may have been built in
// between; a save or a compile settles it).
#include "model/host/HostContext.h"
#include <cstdint>

enum class TProjectSetting { Model, Debug, Parenthese, MaxTime, NormalPriority, Port };

inline constexpr TProjectSetting kProjectSettings[] = {TProjectSetting::Model,   TProjectSetting::Debug,
                                                       TProjectSetting::Parenthese, TProjectSetting::MaxTime,
                                                       TProjectSetting::NormalPriority, TProjectSetting::Port};

// The setting's value as the project file keeps it (a model or code option
// by its number, the parentheses as 0 or 1, a time in 1/33 microsecond).
int32_t ProjectSetting(const THostContext& host, TProjectSetting setting);

// True for a setting the compiler reads or builds into the image (all but
// the port, which only chooses the link).
bool SettingNeedsCompile(TProjectSetting setting);

// Gives the setting `value`. When the value is new and a project is open:
// the project is changed (SettingsModified) and, when the setting needs it,
// to be compiled again (MustCompile). True when the value was new.
bool ChangeProjectSetting(THostContext& host, TProjectSetting setting, int32_t value);

// A setting of the host's project changed since the project was opened, made
// or saved.
bool SettingsModified(const THostContext& host);
// The project's settings are as its file holds them (it was opened, made or
// saved).
void SettingsSaved(const THostContext& host);

// The project holds what is not saved: a modified list or a changed setting.
bool ProjectModified(const THostContext& host);
