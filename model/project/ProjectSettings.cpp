/*
 * Reads and changes the settings kept in the host, and tells whether the project holds unsaved
 * changes. ChangeProjectSetting compares through ProjectSetting, stores the new value and enters
 * the host in a set kept apart from it; SettingsSaved takes the host out again. ProjectModified
 * joins that mark with the lists' own flags.
 */
#include "model/project/ProjectSettings.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include <unordered_set>

namespace {

// The hosts whose project has a changed setting (one in the program; tests
// make one per main window).
std::unordered_set<const THostContext*>& Changed()
{
    static std::unordered_set<const THostContext*> hosts;
    return hosts;
}

} // namespace

bool SettingsModified(const THostContext& host) { return Changed().count(&host) != 0; }

// Erasing a host that is not in the set does nothing, so no change need be pending. MustCompile
// stays as it is, since saving compiles nothing.
void SettingsSaved(const THostContext& host) { Changed().erase(&host); }

int32_t ProjectSetting(const THostContext& host, TProjectSetting setting)
{
    const TCompilerOptions& o = host.CompilerOptions;
    switch (setting) {
    case TProjectSetting::Model: return int32_t(o.Vesk);
    case TProjectSetting::Debug: return int32_t(o.Debug);
    case TProjectSetting::Parenthese: return o.Parenthese ? 1 : 0;
    case TProjectSetting::MaxTime: return o.TempsMaxTache;
    case TProjectSetting::NormalPriority: return o.TempsMaxModeNormal;
    case TProjectSetting::Port: return host.CommPC;
    }
    // Reached only by a value that is none of the enumerators: each case above returns.
    return 0;
}

bool SettingNeedsCompile(TProjectSetting setting) { return setting != TProjectSetting::Port; }

bool ChangeProjectSetting(THostContext& host, TProjectSetting setting, int32_t value)
{
    if (ProjectSetting(host, setting) == value)
        return false;
    TCompilerOptions& o = host.CompilerOptions;
    switch (setting) {
    case TProjectSetting::Model: o.Vesk = TVesk(value); break;
    case TProjectSetting::Debug: o.Debug = TDebug(value); break;
    case TProjectSetting::Parenthese: o.Parenthese = value != 0; break;
    case TProjectSetting::MaxTime: o.TempsMaxTache = value; break;
    case TProjectSetting::NormalPriority: o.TempsMaxModeNormal = value; break;
    case TProjectSetting::Port: host.CommPC = uint8_t(value); break;
    }
    // Without a project the value is only the one the next new project
    // starts from.
    if (host.ProjectOpened) {
        Changed().insert(&host);
        // The mark is raised here but not cleared: after a change of MaxTime, a change of Port
        // leaves MustCompile true.
        if (SettingNeedsCompile(setting))
            host.MustCompile = true;
    }
    return true;
}

bool ProjectModified(const THostContext& host)
{
    // Each list pointer is tested before its flag is read, so a host without lists is judged by
    // its settings alone.
    return SettingsModified(host) || (host.CardList && host.CardList->Modified) ||
           (host.ConstList && host.ConstList->Modified) || (host.VarList && host.VarList->Modified) ||
           (host.TaskList && host.TaskList->Modify);
}
