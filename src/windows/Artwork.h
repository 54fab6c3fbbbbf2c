#pragma once

#include <QPixmap>

// Small pictures for the information windows, drawn at run time so the program
// ships no image files.
namespace Artwork {

QPixmap bell(int size);        // the shift buzzer's bell
QPixmap clockFace(int size);   // a wall clock at noon
QPixmap warningSign(int size); // yellow triangle with "!"
QPixmap stopSign(int size);    // red disc with a white cross

} // namespace Artwork
