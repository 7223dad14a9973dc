// SPDX-License-Identifier: MIT
#include "render/sharp_pictures.h"

#include <mutex>
#include <unordered_map>

#include <QGuiApplication>

namespace {
// Keyed by the picture's cache key, which a copy or a change of its pixels renews, so a
// changed picture never draws stale sharp pixels.
struct Registry {
    // Held for the whole of each lookup or change. Images leave the map by value, so no caller
    // keeps a reference into it after the lock is gone.
    std::mutex mutex;
    std::unordered_map<qint64, QImage> sharp;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

std::u16string SharpPicturePath(const std::u16string& path) {
    const size_t slash = path.find_last_of(u'/');
    const size_t dot = path.find_last_of(u'.');
    const size_t at = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash) ? dot : path.size();
    std::u16string sharp = path;
    sharp.insert(at, u"@2x");
    return sharp;
}

bool ScreensWantSharpPictures() {
    // The cast gives null without a GUI application, and the answer is then false.
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app != nullptr && app->devicePixelRatio() > 1.0;
}

void RememberSharpPicture(const QImage& picture, QImage sharp) {
    // A null `sharp` measures 0 x 0 and is dropped here too; a 300 x 200 picture accepts only 600
    // x 400.
    if (picture.isNull() || sharp.size() != picture.size() * 2) return;
    sharp.setDevicePixelRatio(2.0);
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.sharp[picture.cacheKey()] = std::move(sharp);
}

void ForgetSharpPicture(const QImage& picture) {
    if (picture.isNull()) return;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.sharp.erase(picture.cacheKey());
}

QImage SharpPictureOf(const QImage& picture) {
    if (picture.isNull()) return {};
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.sharp.find(picture.cacheKey());
    return it == r.sharp.end() ? QImage() : it->second;
}
