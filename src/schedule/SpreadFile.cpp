#include "SpreadGrid.h"

// Placeholder until the CSV file format lands.
bool SpreadGrid::LoadFromFile(const QString&) {
    fileError = QStringLiteral("not implemented");
    return false;
}

bool SpreadGrid::SaveToFile(const QString&, bool) {
    fileError = QStringLiteral("not implemented");
    return false;
}
