#include "data/Station.h"

#include "data/Engine.h"
#include "data/FileLookup.h"

#include <QDir>

namespace data {

Station::Station(const QString& folder, std::shared_ptr<FileSystem> fs)
    : folder_(QDir::cleanPath(folder)),
      fs_(std::move(fs))
{
}

Station::~Station() = default;

QString Station::filePath(const QString& name) const
{
    return resolveFileName(name, folder_);
}

Engine& Station::engine()
{
    // A station that never runs a statement never opens SQLite.
    if (!engine_)
        engine_ = std::make_unique<Engine>(folder_, fs_);
    return *engine_;
}

} // namespace data
