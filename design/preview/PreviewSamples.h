#pragma once

#include <QList>

#include "design/views/IssueRowView.h"

namespace orvane {

// Sample data for previews of the shared views (the gallery, screenshots, benchmarks).
namespace PreviewSamples {

QList<LabelChipModel> labels();
QList<IssueRowModel> issues();
// `count` issues built from the samples, with unique identifiers.
QList<IssueRowModel> manyIssues(int count);

} // namespace PreviewSamples

} // namespace orvane
