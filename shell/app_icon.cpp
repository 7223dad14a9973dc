// SPDX-License-Identifier: MIT
#include "shell/app_icon.h"

#include <QApplication>
#include <QPixmap>

#include "env/skin_folder.h"
#include "render/skin_files.h"
#include "render/skin_image.h"

// Decodes the skin's icon picture afresh on each call, installs it application-wide and also
// returns it.
QIcon LoadApplicationIcon() {
    QIcon icon(QPixmap::fromImage(DecodeSkinPicture(SkinPath(ProgramSkinRootW(), skin::kAppIcon))));
    QApplication::setWindowIcon(icon);
    return icon;
}
