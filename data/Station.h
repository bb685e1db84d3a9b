#pragma once

#include "data/FileSystem.h"

#include <QString>

#include <memory>

namespace data {

class Engine;

// One station folder and what works on it: its absolute path, the file
// system every one of its files goes through, and the SQL engine over its
// tables (made by the first statement). The program makes one at start from
// its working directory, the check tool one for the folder it is given;
// everything below takes the station it is handed, so two can live side by
// side.
class Station {
public:
    // `folder` is absolute: nothing here asks the working directory.
    Station(const QString& folder, std::shared_ptr<FileSystem> fs);
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    const QString& folder() const { return folder_; }
    FileSystem& fileSystem() const { return *fs_; }
    const std::shared_ptr<FileSystem>& sharedFileSystem() const { return fs_; }
    // Where the station file `name` lies: found in the folder with letter
    // case ignored (an absolute `name` stands as it is).
    QString filePath(const QString& name) const;
    Engine& engine();

private:
    QString folder_;
    std::shared_ptr<FileSystem> fs_;
    std::unique_ptr<Engine> engine_;
};

} // namespace data
