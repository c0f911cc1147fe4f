#pragma once
// The one painter routine of the FMO pair maps: a map's band grid in its
// colours, with the edge lines, the cursor outlines and the extract's frame,
// on a widget or on an image. Only the part asked for is painted.
#include <QImage>
#include <QRect>

#include "fmo/analysis/PairMap.h"

class QPainter;

namespace vx {

void PaintPairMap(QPainter& p, const MapPicture& pic, const QRect& exposed);
// The whole map as a picture of its size.
QImage RenderPairMap(const MapPicture& pic);

}  // namespace vx
