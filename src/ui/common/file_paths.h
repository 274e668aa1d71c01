#pragma once

#include <filesystem>

#include <QString>

namespace tarnwick {

// Between Qt's paths and the core's, through UTF-32 so that no name depends on the locale.
inline std::filesystem::path PathOf(const QString& file) { return std::filesystem::path(file.toStdU32String()); }
inline QString QPath(const std::filesystem::path& path) { return QString::fromStdU32String(path.u32string()); }

}  // namespace tarnwick
