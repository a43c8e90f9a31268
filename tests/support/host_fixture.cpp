#include "host_fixture.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace tstest {

TempDir::TempDir() {
    std::random_device rd;
    for (int i = 0; i < 100 && path_.empty(); ++i) {
        fs::path p = fs::temp_directory_path() / ("tapstep-test-" + std::to_string(rd()));
        if (fs::create_directory(p)) path_ = p.generic_string();
    }
}
TempDir::~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void CopyPluginFolder(const std::string& dest) {
    fs::create_directories(dest);
    for (const char* sub : {"res", "dialogs"})
        if (fs::exists(fs::path(TAPSTEP_PLUGIN_DIR) / sub))
            fs::copy(fs::path(TAPSTEP_PLUGIN_DIR) / sub, fs::path(dest) / sub, fs::copy_options::recursive);
    if (fs::exists(fs::path(TAPSTEP_PLUGIN_DIR) / "TapStep.pdf"))
        fs::copy_file(fs::path(TAPSTEP_PLUGIN_DIR) / "TapStep.pdf", fs::path(dest) / "TapStep.pdf");
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ExpectNoViolations(const tshost::Host& host) {
    EXPECT_EQ(host.Violations().count, 0) << "contract violations; the first: " << host.Violations().first;
}

void ExpectViolations(tshost::Host& host, long count, const std::string& first) {
    const tshost::ContractViolations v = host.TakeViolations();
    EXPECT_EQ(v.count, count) << "the first: " << v.first;
    if (count > 0) EXPECT_EQ(v.first, first);
}

void HostFixture::SetUp() { prefs_ = std::make_unique<TempDir>(); }

void HostFixture::TearDown() {
    if (host_) QuitAndCheckHandles();
}

void HostFixture::StartHost(const std::string& pluginFolder) {
    if (host_) QuitAndCheckHandles();
    pluginFolder_ = pluginFolder;
    tshost::Host::Options o;
    o.prefsFolder = prefs_->path();
    host_ = std::make_unique<tshost::Host>(o);
    for (auto f : startFaults) host_->SetFault(f, true);
    std::string error;
    ASSERT_TRUE(host_->LoadLinkedPlugin(pluginFolder, c4d_main, &g_maxon, error)) << error;
}

void HostFixture::Restart() {
    const std::string folder = pluginFolder_;
    StartHost(folder);
}

void HostFixture::QuitAndCheckHandles() {
    host_->Quit();
    EXPECT_EQ(host_->live.Total(), 0) << "still held: " << host_->live.Describe();
    ExpectNoViolations(*host_);
    host_.reset();
}

TapStep* HostFixture::command() {
    tshost::Command* c = host_->FindCommand(1026699);
    return c ? static_cast<TapStep*>(static_cast<CommandData*>(c->object)) : nullptr;
}

std::vector<std::string> HostFixture::Calls(const std::string& op) const {
    std::vector<std::string> v;
    for (const auto& e : host_->journal.Entries())
        if (op.empty() || e.op == op) v.push_back(e.Line());
    return v;
}

}  // namespace tstest
