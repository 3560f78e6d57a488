/*
 * Loads the program's modules at run time with dlopen and fills function-pointer fields from their
 * exported names, so that the rest of the program calls a module through those fields. One list of
 * bindings per library, built by BindingsOf, drives binding, clearing and the listing of names,
 * which keeps the three in step. Load resolves the whole list before it stores anything; Free
 * clears the same fields before it unloads the module. The handle array is the only record of what
 * is bound.
 */
#include "shell/LibraryBinder.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"
#include <QFile>
#include <dlfcn.h>
#include <link.h>

namespace {

// Indexed by TLibraryIndex, so the rows must keep the enum's order. Progress rises as index * 100
// / 8 in whole numbers: the data library, index 1, gives 12 and the last one, index 8, gives 100.
const std::array<TLibraryInfo, kLibraryCount> kTable = {{
    {"KRDCFG", 0}, {"KRDDAT", 12}, {"KRDTAS", 25}, {"KRDLAD", 37}, {"KRDTER", 50},
    {"KRDSCO", 62}, {"KRDCOP", 75}, {"KRDCOM", 87}, {"KRDDIA", 100},
}};

// One entry point: its exported name and the field its address goes into.
struct Binding {
    const char* name;
    // Both functions hold a reference to the field, so a binding must not outlive the host context
    // or the tables it was built from.
    std::function<void(void*)> store;
    std::function<void()> clear;
};

// F is deduced from the field, so the untyped address is cast to exactly that field's function
// type. The compiler can't check that the module's function really has this signature.
template <typename F>
Binding Bind(const char* name, F& field)
{
    return {name, [&field](void* address) { field = reinterpret_cast<F>(address); },
            [&field] { field = nullptr; }};
}

// Builds the list afresh at each call. It depends only on the index and the two objects passed, so
// Free reaches the very fields that Load filled.
std::vector<Binding> BindingsOf(int index, THostContext& host, TLibraries& tables)
{
    switch (index) {
    case kSetupLibrary: {
        TSetupLibrary& t = tables.Setup;
        return {Bind("Open", t.Open), Bind("Affect", t.Affect), Bind("Show", t.Show), Bind("Hide", t.Hide),
                Bind("Print", t.Print), Bind("Delete", t.Delete), Bind("Normal", t.Normal), Bind("Manual", t.Manual),
                Bind("HandBack", t.HandBack), Bind("ProjectKeys", t.ProjectKeys)};
    }
    case kDataLibrary: {
        TDataLibrary& t = tables.Data;
        return {Bind("Open", t.Open), Bind("SetData", t.SetData), Bind("GetData", t.GetData),
                Bind("GetDataLen", t.GetDataLen), Bind("DeleteData", t.DeleteData), Bind("Show", t.Show),
                Bind("Hide", t.Hide)};
    }
    case kTaskLibrary: {
        TTaskLibrary& t = tables.Task;
        return {Bind("Open", t.Open), Bind("SetText", t.SetText), Bind("GetText", t.GetText),
                Bind("GetTextLen", t.GetTextLen), Bind("DeleteText", t.DeleteText), Bind("Show", t.Show),
                Bind("ShowError", t.ShowError), Bind("Print", t.Print), Bind("Hide", t.Hide),
                Bind("Normal", t.Normal), Bind("Manual", t.Manual), Bind("Refresh", t.Refresh)};
    }
    case kLadderLibrary:
        return {Bind("Open", tables.Ladder.Open), Bind("Show", tables.Ladder.Show), Bind("Hide", tables.Ladder.Hide),
                Bind("Close", tables.Ladder.Close), Bind("HandBack", tables.Ladder.HandBack),
                Bind("Store", tables.Ladder.Store), Bind("Drop", tables.Ladder.Drop)};
    case kTerminalLibrary:
        return {Bind("Open", tables.Terminal.Open), Bind("Show", tables.Terminal.Show),
                Bind("Hide", tables.Terminal.Hide)};
    case kScopeLibrary:
        return {Bind("Open", tables.Scope.Open), Bind("Show", tables.Scope.Show), Bind("Hide", tables.Scope.Hide)};
    case kCompilerLibrary:
        return {Bind("Open", tables.Compiler.Open)};
    case kCommLibrary:
        // The exported name and the field may differ: "SendMessage" is stored in SendMessageToTvk.
        return {Bind("OpenCommDialog", host.OpenCommDialog), Bind("ShowCommDialog", host.ShowCommDialog),
                Bind("HideCommDialog", host.HideCommDialog), Bind("CloseCommDialog", host.CloseCommDialog),
                Bind("SetRTS", host.SetRTS), Bind("ResetRTS", host.ResetRTS),
                Bind("SendMessage", host.SendMessageToTvk), Bind("SetProgressBar", host.SetProgressBar),
                Bind("SetStatus", host.SetStatus), Bind("SetButton", host.SetButton),
                Bind("SendChar", host.SendChar), Bind("ReceiveChar", host.ReceiveChar),
                Bind("CarIn", host.CarIn), Bind("CarOut", host.CarOut)};
    case kDialerLibrary:
        return {Bind("Open", tables.Dialer.Open)};
    default:
        return {};
    }
}

// The address of an exported name of this very module. dlsym also searches
// the module's own dependencies; a name found only there does not count.
void* OwnSymbol(void* handle, const char* name)
{
    void* address = dlsym(handle, name);
    if (!address)
        return nullptr;
    link_map* module = nullptr;
    link_map* owner = nullptr;
    Dl_info info;
    // dlinfo gives the module's own link map and dladdr1 that of the object containing the
    // address; the same pointer means the same module. If either call fails, the name counts as
    // missing.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &module) != 0
        || dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0)
        return nullptr;
    return owner == module ? address : nullptr;
}

} // namespace

const std::array<TLibraryInfo, kLibraryCount>& LibraryTable() { return kTable; }

// The index isn't checked here: it must lie from 0 to kLibraryCount - 1.
QString LibraryFileName(int index) { return QString::fromLatin1(kTable[index].Name) + QStringLiteral(".so"); }

std::vector<const char*> LibraryEntryPoints(int index)
{
    // These two objects only give the bindings fields to refer to; nothing is stored in them. The
    // returned names are string literals, so they outlive the bindings.
    static THostContext host;
    static TLibraries tables;
    std::vector<const char*> names;
    for (const Binding& b : BindingsOf(index, host, tables))
        names.push_back(b.name);
    return names;
}

Tvkdyna::Tvkdyna(THostContext& host, TLibraries& tables, FnSendMessage lockedRequest)
    : host_(host), tables_(tables), lockedRequest_(lockedRequest)
{
}

bool Tvkdyna::Load(int index)
{
    if (index < 0 || index >= kLibraryCount)
        return false;
    // The range test must come first, because IsBound indexes the array unchecked. A second call
    // for a bound library succeeds without loading it again.
    if (IsBound(index))
        return true;
    const QString name = QString::fromLatin1(kTable[index].Name);
    const QString path = resolvePath(programFolder() + QStringLiteral("/LIB/") + LibraryFileName(index));
    if (!fileExists(path))
        return Refuse(name, QStringLiteral("no file ") + path);
    // RTLD_NOW makes an unresolved function fail here instead of at its first call. RTLD_LOCAL
    // keeps names that several modules share, such as "Open", from serving modules loaded later.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Refuse(name, QString::fromLocal8Bit(dlerror()));
    const std::vector<Binding> bindings = BindingsOf(index, host_, tables_);
    std::vector<void*> addresses;
    for (const Binding& b : bindings) {
        void* address = OwnSymbol(handle, b.name);
        if (!address)   // nothing stored; the module stays loaded until the process ends
            return Refuse(name, QStringLiteral("no entry point ") + QString::fromLatin1(b.name));
        addresses.push_back(address);
    }
    // addresses[i] belongs to bindings[i], since the loop above either added one address per
    // binding or returned.
    for (size_t i = 0; i < bindings.size(); ++i)
        bindings[i].store(addresses[i]);
    // This field is filled by the program, not by an export, so it isn't in the bindings and Free
    // has to clear it separately.
    if (index == kCommLibrary)
        host_.SendMessageToThread = lockedRequest_;
    handles_[index] = handle;
    Tell(QStringLiteral("bound ") + name);
    return true;
}

// Its constant false lets Load report and fail in one return statement.
bool Tvkdyna::Refuse(const QString& name, const QString& reason)
{
    Tell(QStringLiteral("refused ") + name + QStringLiteral(": ") + reason);
    return false;
}

void Tvkdyna::Tell(const QString& event)
{
    if (observer_)
        observer_(event);
}

void Tvkdyna::Free(int index)
{
    if (index < 0 || index >= kLibraryCount || !IsBound(index))
        return;
    // The fields are emptied while the module is still loaded, so none of them is left pointing
    // into unmapped code.
    for (const Binding& b : BindingsOf(index, host_, tables_))
        b.clear();
    if (index == kCommLibrary)
        host_.SendMessageToThread = nullptr;
    dlclose(handles_[index]);
    // A null handle marks the library as unbound, so a repeated Free does nothing and Load can
    // bind it again.
    handles_[index] = nullptr;
    Tell(QStringLiteral("freed ") + QString::fromLatin1(kTable[index].Name));
}

void Tvkdyna::FreeAll()
{
    for (int i = 0; i < kLibraryCount; ++i)
        Free(i);
}
