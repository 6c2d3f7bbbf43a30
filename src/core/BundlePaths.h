#pragma once
// Where the parts of the application bundle are, relative to the running executable. Each path
// is computed once and joined as plain text: the "/../" steps stay as written.
//
//             macOS (Contents/MacOS)              Linux (<root>/bin)
//   library   appDir/../Frameworks/lib_quorix.dylib   appDir/../lib/lib_quorix.so
//   resources appDir/../Resources                    appDir/../share/quorix
//   views     appDir/../PlugIns/libquorix_views.dylib appDir/../lib/libquorix_views.so

#include <QString>

namespace BundlePaths {

// The directory of the resolved absolute path of the running executable.
const QString& appDir();
const QString& resourcesDir();
const QString& toolName();
const QString& coreLibraryPath();
// The window's views (Qt Quick), loaded the first time a view is shown.
const QString& viewsLibraryPath();

} // namespace BundlePaths
