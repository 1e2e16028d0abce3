#pragma once

#include "tools/artgen/ArtTable.h"

#include <QImage>
#include <QList>
#include <vector>

// Lays every picture out on one sheet for review, each at the sizes the
// screens show it at, over a checked ground so that transparency shows.
bool write_contact_sheet(const QString &file_name, const QList<ArtRow> &rows,
                         const std::vector<QImage> &images);
