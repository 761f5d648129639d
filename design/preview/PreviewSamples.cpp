/*
 * Provides fixed sample labels and issue rows, and stretches the rows into lists of a requested
 * length. The issues pick their labels from the label list by position, and the long list repeats
 * the issues in order with new ids, identifiers and titles. Nothing is random or read from the
 * clock, so repeated calls give equal data.
 */
#include "design/preview/PreviewSamples.h"

using namespace Qt::StringLiterals;

namespace orvane::PreviewSamples {

// issues() refers to these by index from 0 to 3, so reordering or removing one changes or breaks
// the sample rows. The last has no colour, which covers the optional case.
QList<LabelChipModel> labels() {
    return {
        {u"l1"_s, u"Bug"_s, u"bug"_s, u"#B43E4B"_s},
        {u"l2"_s, u"Design"_s, u"design"_s, u"#6B4BB0"_s},
        {u"l3"_s, u"Backend"_s, u"backend"_s, u"#2F62B5"_s},
        {u"l4"_s, u"Customer"_s, u"customer"_s, std::nullopt},
    };
}

// Each row has a different status type, and the optional fields are filled unevenly so that rows
// with and without them appear. The due texts are literals, not worked out from today's date, and
// so never age.
QList<IssueRowModel> issues() {
    const auto l = labels();
    return {
        {u"i1"_s,
         u"ENG-101"_s,
         u"Sync stalls after the laptop wakes from sleep"_s,
         std::nullopt,
         OrvanePriority::urgent,
         OrvaneStatusType::started,
         u"In Progress"_s,
         std::nullopt,
         {l[0]},
         u"Desktop client"_s,
         std::nullopt,
         u"Mara Quint"_s,
         u"mara@example.com"_s,
         u"2d overdue"_s},
        {u"i2"_s,
         u"ENG-102"_s,
         u"Invoice totals round halves the wrong way"_s,
         std::nullopt,
         OrvanePriority::high,
         OrvaneStatusType::unstarted,
         u"Todo"_s,
         std::nullopt,
         {l[0], l[2]},
         u"Billing"_s,
         std::nullopt,
         u"Jon Ebbe"_s,
         std::nullopt,
         u"Due today"_s},
        {u"i3"_s,
         u"DES-14"_s,
         u"New empty states for the pipeline"_s,
         std::nullopt,
         OrvanePriority::medium,
         OrvaneStatusType::backlog,
         u"Backlog"_s,
         std::nullopt,
         {l[1]},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {u"i4"_s,
         u"ENG-87"_s,
         u"Import contacts from a spreadsheet"_s,
         std::nullopt,
         OrvanePriority::low,
         OrvaneStatusType::completed,
         u"Done"_s,
         std::nullopt,
         {l[3]},
         u"CRM"_s,
         std::nullopt,
         u"Ana Rhee"_s,
         std::nullopt,
         u"Mar 3"_s},
        {u"i5"_s,
         u"OPS-9"_s,
         u"Rotate the staging certificates"_s,
         std::nullopt,
         OrvanePriority::noPriority,
         OrvaneStatusType::triage,
         u"Triage"_s,
         std::nullopt,
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         u"5d remaining"_s},
        {u"i6"_s,
         u"ENG-66"_s,
         u"Drop the legacy export format"_s,
         std::nullopt,
         OrvanePriority::low,
         OrvaneStatusType::canceled,
         u"Canceled"_s,
         std::nullopt,
         {l[2]},
         std::nullopt,
         std::nullopt,
         u"Jon Ebbe"_s,
         std::nullopt,
         std::nullopt},
    };
}

QList<IssueRowModel> manyIssues(int count) {
    const auto samples = issues();
    QList<IssueRowModel> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Row 6 starts again from the first sample, but becomes "issue-6" and "ENG-7". Fields not
        // overwritten below, such as labels and status, repeat every six rows.
        IssueRowModel row = samples[i % samples.size()];
        row.id = u"issue-%1"_s.arg(i);
        row.identifier = u"ENG-%1"_s.arg(i + 1);
        // Scatters the title numbers so that they do not follow row order: rows 0 to 3 get 0,
        // 7919, 5831 and 3743. The two constants share no factor, so no number repeats within the
        // first 10007 rows.
        row.title = row.title + u" #"_s + QString::number((i * 7919) % 10007);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace orvane::PreviewSamples
