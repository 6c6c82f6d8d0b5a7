// A fresh folder for files a test saves, removed with everything in it; names are UTF-8 on every
// platform.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace orvtest {

inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
inline std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

class TempFiles {
public:
    TempFiles() {
        static int serial = 0;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("orv-files-" + std::to_string(stamp) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    // Write access is given back first, so read-only files and folders go too.
    ~TempFiles() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, ignored);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    // UTF-8 path of a file in the folder.
    std::string file(const std::string& utf8Name) const { return utf8Of(path_ / pathOf(utf8Name)); }
    // The folder with its separator at the end.
    std::string folder() const { return utf8Of(path_ / ""); }
    bool exists(const std::string& utf8Name) const { return std::filesystem::exists(path_ / pathOf(utf8Name)); }
    // Every name in the folder (temporaries included), sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path_))
            all.push_back(utf8Of(entry.path().filename()));
        std::sort(all.begin(), all.end());
        return all;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace orvtest
