// The stand-in host: loads plug-in libraries, hands them the table, and keeps everything they
// touch: console, message boxes, preferences, resources, commands, dialogs and the document.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include "model/container.h"
#include "model/dialogs.h"
#include "model/handles.h"
#include "model/journal.h"
#include "model/scene.h"
#include "tapstep_host.h"

namespace tshost {

// Answers a test can make fail.
enum class Fault {
    NoMemory,             // AllocClear yields nothing
    NoStringMemory,       // no String can be built
    NoBitmapMemory,       // no bitmap can be allocated
    NoAtomArray,          // AtomArray::Alloc yields nothing
    RegistrationRefused,  // RegisterCommandPlugin is refused
    PrefsNotStored,       // SetWorldPluginData fails
    ResourceUnreadable,   // no resource opens on any folder
    LayoutMissing,        // LoadDialogResource finds no layout
    IconUnreadable,       // bitmaps do not load
    CloneNull,            // GetClone yields nothing
    GetRangeFalse,        // BaseSelect::GetRange has no segment
    NoActiveDocument,     // GetActiveDocument yields nothing
    ModeUnreadable,       // the document's mode cannot be read
    GadgetReadFails,      // GeDialog::GetFloat/GetInt32/GetBool get no answer
    InitValuesRefused,    // the base GeDialog::InitValues answers false
};
const char* FaultName(Fault f);

// The kinds of handle a plug-in owns and gives back: releasing one as another kind is a misuse.
enum class HandleKind : uint8_t { Memory, String, Filename, Container, Resource, Bitmap, AtomArray, Clone };
const char* HandleKindName(HandleKind k);  // with its article: "a string", "an atom array"

// A plug-in's breaches of the table's contract: how many, and the first as its console line says.
struct ContractViolations {
    long count = 0;
    std::string first;
};

struct MessageBox {
    std::string text;
    int32_t flags;
};

struct Command {
    int32_t id = 0;
    int32_t info = 0;
    std::string name;
    std::string help;
    bool hasIcon = false;
    os::Image icon;
    void* object = nullptr;
    TsCommandRoutes routes{};
    struct Plugin* owner = nullptr;
};

// One loaded library: dlopen'ed, or linked into the program (tests).
struct Plugin {
    std::string folder;
    std::string libraryPath;
    void* library = nullptr;  // null for a linked-in plug-in
    TsMainFn main = nullptr;
    const TsModuleRecord* record = nullptr;
    TsFilename* folderHandle = nullptr;
    bool initialised = false;
    bool started = false;
};

class Host {
public:
    struct Options {
        std::string prefsFolder;  // where world preferences are kept; empty: in memory only
        bool journal = true;
        // Connected before anything is read, so the start's own lines (a bad preferences file) reach it.
        std::function<void(const std::string&)> onOutput;
    };

    explicit Host(Options options);
    ~Host();  // quits: end action, commands destroyed, libraries unloaded
    // Neither copied nor moved: the table's host_data points here.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The table handed to each plug-in; its host_data is this host.
    const TsHostTable& Table() const { return table_; }
    // The host a table entry was called through.
    static Host& Of(const TsHostTable* t) { return *static_cast<Host*>(t->host_data); }

    // ---- plug-ins
    // Tries each library of FOLDER (the files with this system's suffix) in name order and starts
    // each that loads; one console line for each that does not. False when none loads.
    bool LoadPluginFolder(const std::string& folder, std::string& error);
    // Loads every plug-in folder inside DIR.
    bool LoadPluginsIn(const std::string& dir, std::string& error);
    // A plug-in linked into this program: its entry function and module record.
    bool LoadLinkedPlugin(const std::string& folder, TsMainFn main, const TsModuleRecord* record, std::string& error);
    // Ends every plug-in (end action), destroys their commands, unloads the libraries.
    void Quit();
    const std::vector<std::unique_ptr<Plugin>>& Plugins() const { return plugins_; }
    static const std::vector<std::string>& ProvidedFrameworks();

    // Direct entry calls (for tests of the protocol).
    int32_t CallMain(Plugin& p, int32_t action, void* p1, void* p2, void* p3);

    // ---- commands
    const std::vector<Command>& Commands() const { return commands_; }
    Command* FindCommand(int32_t id);
    bool RunCommand(int32_t id);            // the artist runs it from the menu: Execute
    bool RestoreCommandLayout(int32_t id);  // a saved layout holding its dialog is restored
    int32_t CommandState(int32_t id);
    bool AddCommand(const TsCommandPlugin& record);  // keeps copies of name, help and icon

    // ---- host command states (autokey 12425, record commands ...)
    void SetCommandEnabled(int32_t id, bool on) { commandEnabled_[id] = on; }
    void SetCommandChecked(int32_t id, bool on) { commandChecked_[id] = on; }
    bool CommandEnabled(int32_t id) const;
    bool CommandChecked(int32_t id) const;

    // ---- keyboard
    void SetQualifiers(int32_t bits) { qualifiers_ = bits; }
    int32_t Qualifiers() const { return qualifiers_; }

    // ---- output the artist sees
    const std::vector<std::string>& Console() const { return console_; }
    const std::vector<MessageBox>& MessageBoxes() const { return messageBoxes_; }
    const std::vector<std::string>& OpenedFiles() const { return openedFiles_; }
    int EventCount() const { return events_; }
    void ClearOutput();
    // Receives each line as it happens: "console: ...", "message box: ...", "open file: ...".
    std::function<void(const std::string&)> onOutput;
    // Open files handed to GeExecuteFile with the desktop's opener (the program does; tests don't).
    bool openFilesForReal = false;

    void Print(const std::string& line);  // a console line
    void ShowMessageBox(const std::string& text, int32_t flags);
    void OpenFile(const std::string& path);
    void AddEvent() { ++events_; }

    // ---- preferences
    const std::map<int32_t, Container>& Preferences() const { return prefs_; }
    const Container* WorldData(int32_t id) const;
    bool StoreWorldData(int32_t id, const Container& c);  // false: not stored, nothing lost
    std::string PrefsPath() const;

    // ---- faults, journal, live handles
    // Faults are asked by the table entries alone: the model does what it is told.
    void SetFault(Fault f, bool on);
    bool HasFault(Fault f) const { return (faultBits_ >> unsigned(f)) & 1u; }
    // True when a table call must take its full path: the journal records, traces or counts, or a
    // fault is set. The hot entries ask this alone before their plain path.
    bool Watched() const { return watch_.bits != 0; }

private:
    CallWatch watch_;  // before the journal, which keeps its bits in it

public:
    Journal journal{watch_};
    LiveCounts live;
    // Every handle given to a plug-in is registered, with its kind, until it comes back, so a
    // handle released twice, one never made or one of another kind is reported instead of
    // corrupting the host.
    void Adopt(const void* handle, HandleKind kind) { handles_[handle] = kind; }
    // Takes HANDLE back; false, after a violation naming WHAT was released, when it is not one of
    // the plug-in's handles of that kind.
    bool Release(const void* handle, HandleKind kind);
    bool Owns(const void* handle, HandleKind kind) const {
        auto it = handles_.find(handle);
        return it != handles_.end() && it->second == kind;
    }

    // ---- contract violations
    // Every misuse of the table by a plug-in comes here: one "host: WHAT" console line, counted,
    // the first kept. The plug-in goes on; tests and tapstep-host fail it afterwards.
    void Violation(const std::string& what);
    const ContractViolations& Violations() const { return violations_; }
    // The violations so far, then none: for a test that misuses the table on purpose.
    ContractViolations TakeViolations();

    // Brackets a call from the host into a plug-in. When the outermost one returns, what the
    // plug-in must have finished by then is checked (its undo groups closed).
    class IntoPlugin {
    public:
        explicit IntoPlugin(Host& h) : h_(h) { ++h_.pluginDepth_; }
        ~IntoPlugin() {
            if (--h_.pluginDepth_ == 0) h_.ReturnedFromPlugin();
        }
        IntoPlugin(const IntoPlugin&) = delete;
        IntoPlugin& operator=(const IntoPlugin&) = delete;

    private:
        Host& h_;
    };

    // ---- the document and the dialogs
    Scene scene;
    DialogHost dialogs{*this};
    // The document handle the plug-in is handed, by the table and the command routes alike;
    // null under Fault::NoActiveDocument.
    TsDocument* PluginDocument();

    // ---- table pieces filled by each concern
    static void FillCoreTable(TsHostTable& t);
    static void FillSceneTable(TsHostTable& t);
    static void FillDialogTable(TsHostTable& t);

private:
    // Opens one library of FOLDER and starts it; false with one line saying why not.
    bool LoadLibraryFile(const std::string& folder, const std::string& lib, std::string& error);
    bool StartPlugin(std::unique_ptr<Plugin> p, std::string& error);
    void LoadPrefs();

    Options options_;
    TsHostTable table_{};
    std::vector<std::unique_ptr<Plugin>> plugins_;
    std::vector<Command> commands_;
    std::map<int32_t, bool> commandEnabled_;
    std::map<int32_t, bool> commandChecked_;
    int32_t qualifiers_ = 0;
    std::vector<std::string> console_;
    std::vector<MessageBox> messageBoxes_;
    std::vector<std::string> openedFiles_;
    int events_ = 0;
    std::map<int32_t, Container> prefs_;

public:
    // The view of a stored container that the plug-in reads; valid until the next read or store.
    const TsContainer* WorldDataView(int32_t id);

private:
    std::map<int32_t, std::unique_ptr<TsContainer>> prefsViews_;
    uint32_t faultBits_ = 0;  // one bit a Fault: asked on every host call
    std::unordered_map<const void*, HandleKind> handles_;
    ContractViolations violations_;
    int pluginDepth_ = 0;
    void ReturnedFromPlugin();
};

}  // namespace tshost
