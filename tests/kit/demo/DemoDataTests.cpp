/*
 * Compares the seed data served by DemoData with exact expected values, and checks that records
 * which repeat or refer to one another agree. The tests read through static accessors and keep no
 * state between them. Where a test needs an unusual record, it copies a seeded one and changes the
 * copy. Dates are measured from a single anchor time, so they are checked as offsets rather than
 * as literal dates. Generated files are checked down to byte counts and offsets, or by sampling
 * pixels, so a change to a seeded text or to a writer has to be matched here.
 */
#include "kit/demo/DemoData.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QTimeZone>

namespace orvane::ORVANE_TEST_FILE {

TEST(DemoData, RelativeDatesAreWholeSecondsFromOneAnchor) {
    const QDateTime anchor = DemoData::anchor();
    EXPECT_EQ(anchor.toMSecsSinceEpoch() % 1000, 0);
    // Asking twice must give the same instant. If the anchor followed the clock, two seeded
    // records could disagree about what "five hours ago" means.
    EXPECT_EQ(DemoData::anchor(), anchor);
    // A day is a fixed 86,400 seconds here: 120 * 86,400 = 10,368,000. The line on date(-1) and
    // dateHours(-24) holds for the same reason, even where local clocks change that night.
    EXPECT_EQ(anchor.secsTo(DemoData::date(-120)), -10'368'000);
    EXPECT_EQ(anchor.secsTo(DemoData::dateHours(-5)), -18'000);
    EXPECT_EQ(DemoData::date(-1), DemoData::dateHours(-24));
}

TEST(DemoData, DaysCountFromTodayAndRollOverMonthEnds) {
    EXPECT_EQ(DemoData::day(0), DemoData::today());
    // The calendar day is taken in the machine's own time zone, so the same anchor can fall on
    // different days on different machines. The test therefore derives its expectation instead of
    // naming a date.
    EXPECT_EQ(DemoData::today(), CalendarDay::fromDate(DemoData::anchor(), QTimeZone::systemTimeZone()));
    const QDate today(DemoData::today().year, DemoData::today().month, DemoData::today().day);
    // The real date decides which offsets cross a month end, so several are tried. No month has
    // more than 31 days, so 40 and 60 cross one whatever today is. QDate supplies the independent
    // answer.
    for (int offset : {-20, 1, 26, 40, 60}) {
        const QDate expected = today.addDays(offset);
        const CalendarDay day = DemoData::day(offset);
        EXPECT_EQ(QDate(day.year, day.month, day.day), expected) << offset;
    }
}

TEST(DemoData, DirectoryHasTheDemoTeamWorkflowAndLabels) {
    const Team& team = DemoData::team();
    EXPECT_EQ(team.key, "AB");
    EXPECT_EQ(team.estimateValues, (QList<double>{0, 1, 2, 3, 5, 8, 13}));

    QStringList names;
    QList<WorkflowStatusType> types;
    for (const WorkflowStatus& status : DemoData::statuses()) {
        names.append(status.name);
        types.append(status.type);
        // The statuses name no team, so they are shared and not tied to "AB".
        EXPECT_FALSE(status.teamId.has_value());
    }
    EXPECT_EQ(names,
              (QStringList{"Triage", "Backlog", "Todo", "In Progress", "In Review", "Done", "Canceled"}));
    // Two statuses have the type started, so code that needs "In Progress" in particular has to go
    // by id or name and not by type. The indexes 3 and 4 rely on the order checked just above.
    EXPECT_EQ(types[3], WorkflowStatusType::started);
    EXPECT_EQ(types[4], WorkflowStatusType::started);

    const QList<Label>& labels = DemoData::labels();
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels[0].color, QString("#fbbf24"));
    EXPECT_FALSE(labels[1].color.has_value()); // "Client decision"
    EXPECT_FALSE(labels[3].color.has_value()); // "Site"

    const WorkspaceMeta& meta = DemoData::meta();
    EXPECT_EQ(meta.workspace->name, "Alderwick Builders");
    EXPECT_EQ(meta.users.size(), 2);
    EXPECT_EQ(meta.dealStages.size(), 4);
    EXPECT_EQ(DemoData::lookup().teamsByKey().value("AB").id, "team-ab");
}

TEST(DemoData, PeopleRecordsCopyTheUsers) {
    const User& me = DemoData::currentUser();
    EXPECT_EQ(DemoData::sessionUser().email, me.email);
    EXPECT_EQ(DemoData::account().email, me.email);
    EXPECT_EQ(DemoData::account().name, me.name);
    const MembersResponse& members = DemoData::members();
    ASSERT_EQ(members.members.size(), 2);
    EXPECT_EQ(members.members[1].email, DemoData::teammate().email);
    EXPECT_EQ(members.members[1].role, WorkspaceRole::member);
    EXPECT_EQ(members.me.userId, me.id);

    // Only status changes are off, while the capabilities still offer them.
    const NotificationChannelPreferences& mobile = *DemoData::preferences().mobileNotifications;
    EXPECT_TRUE(mobile.enabled);
    // The fallback passed to value() is the opposite of what is expected. A category missing from
    // the map would therefore fail the test instead of passing by default.
    EXPECT_FALSE(mobile.categories.value(NotificationCategory::statusChanges, true));
    EXPECT_TRUE(mobile.categories.value(NotificationCategory::invoicing, false));
    const auto categories = DemoData::preferenceCapabilities()
                                .value("notificationChannels")
                                ->value("mobile")
                                ->value("categories")
                                ->arrayValue();
    ASSERT_TRUE(categories.has_value());
    EXPECT_EQ(categories->size(), 5);
    EXPECT_EQ((*categories)[1].stringValue(), QString("statusChanges"));
}

TEST(DemoData, FollowUpItemNamesComeFromTheSeed) {
    const CrmActivity& deckCall = DemoData::crmActivities().first();
    const WaitingItem item = DemoData::followUpWaitingItem(deckCall);
    // The key is the item's kind, a colon and the activity's id, which keeps it distinct from a
    // waiting item of another kind.
    EXPECT_EQ(item.key, "follow_up:activity-deck-call");
    EXPECT_EQ(item.type, WaitingItemType::followUp);
    EXPECT_EQ(item.ownerName, QString("Rowan Tessaly"));
    EXPECT_EQ(item.contact, (NamedRef{"contact-mirela", "Mirela Dunstan"}));
    EXPECT_EQ(item.company, (NamedRef{"company-dunstan", "Dunstan Residence"}));
    ASSERT_TRUE(item.deal.has_value());
    EXPECT_EQ(item.deal->stageName, "Lead");
    EXPECT_EQ(item.deal->stageKind, DealStageKind::open);
    EXPECT_EQ(item.deal->value, (DealValue{"9800", "USD"}));
    EXPECT_EQ(item.primaryAction.id, "complete");
    ASSERT_EQ(item.actions.size(), 2);
    EXPECT_EQ(item.actions[1].label, "Reschedule");

    // Works on a copy, with ids that the seed does not know. Names that cannot be looked up are
    // left absent instead of being filled with a placeholder, and the item is still built.
    CrmActivity stranger = deckCall;
    stranger.contactId = "contact-made-at-run-time";
    stranger.ownerId = "someone-else";
    stranger.dealId = std::nullopt;
    const WaitingItem other = DemoData::followUpWaitingItem(stranger);
    EXPECT_FALSE(other.contact.has_value());
    EXPECT_FALSE(other.ownerName.has_value());
    EXPECT_FALSE(other.deal.has_value());
    EXPECT_FALSE(other.dealId.has_value());
}

TEST(DemoData, WaitingDealOfAnUnknownStageOrCurrency) {
    Deal deal = DemoData::deals().first();
    deal.stageId = "stage-elsewhere";
    deal.valueCurrency = std::nullopt;
    const WaitingDeal summary = DemoData::waitingDeal(deal);
    // An unknown stage does not fail: the name comes back empty and the kind falls back to open. A
    // missing currency becomes USD while the amount, 18400, is kept.
    EXPECT_EQ(summary.stageName, "");
    EXPECT_EQ(summary.stageKind, DealStageKind::open);
    EXPECT_EQ(summary.value, (DealValue{"18400", "USD"}));
    deal.valueAmount = std::nullopt;
    // Without an amount there is no value at all. The currency fallback alone does not produce
    // one.
    EXPECT_FALSE(DemoData::waitingDeal(deal).value.has_value());
}

TEST(DemoData, ACompanysRecentInteractionsAreItsPeoples) {
    // A very strong connection never sits beside "No interactions in the last 90 days".
    for (const Company& company : DemoData::companies()) {
        qint64 people = 0;
        for (const Contact& contact : DemoData::contacts()) {
            if (contact.companyId == company.id)
                people += contact.recentInteractionCount.value_or(0);
        }
        // Requires a positive sum first, so that a company without counted people cannot pass the
        // next comparison with zero on both sides. A contact without a count adds zero.
        EXPECT_GT(people, 0) << company.id.toStdString();
        EXPECT_EQ(company.recentInteractionCount, people) << company.id.toStdString();
    }
}

TEST(DemoData, InvoicesCarryMinorUnitsAndTheirDocuments) {
    const QList<CustomerInvoice>& invoices = DemoData::invoices();
    ASSERT_EQ(invoices.size(), 3);
    EXPECT_EQ(invoices[1].amountDue, "0");
    EXPECT_TRUE(invoices[1].paidAt.has_value());
    // The third invoice has an expiry date in place of a due date. In the loop below its document
    // must then lack a due date too, since the two are compared as they are.
    EXPECT_TRUE(invoices[2].expiresOn.has_value());
    EXPECT_FALSE(invoices[2].dueOn.has_value());
    for (const CustomerInvoice& invoice : invoices) {
        EXPECT_EQ(invoice.displayStatus, invoice.status);
        ASSERT_TRUE(invoice.document.has_value());
        EXPECT_EQ(invoice.document->issuedOn, DemoData::today());
        EXPECT_EQ(invoice.document->dueOn, invoice.dueOn);
        // The first line's unit amount carries the whole total, so changing a seeded total means
        // changing that line as well.
        EXPECT_EQ(invoice.document->lineItems.first().unitAmount, invoice.total);
    }
    EXPECT_EQ(invoices[2].total, "320000");
    // The same figure in two notations: the invoice holds minor units, 320000, and the waiting
    // item holds a decimal amount, 320000 / 100 = 3200.00.
    EXPECT_EQ(DemoData::quoteWaitingItem().amount->value, "3200.00");
}

TEST(DemoData, ContentTypeFollowsTheExtension) {
    // The extension is matched without regard to case and is sought in the last path segment. In
    // "dir.png/README" the dot belongs to the folder, so the name counts as having no extension
    // and gets the generic type.
    const QList<std::pair<QString, QString>> cases{
        {"Photo.JPG", "image/jpeg"},
        {"notes.md", "text/plain"},
        {"table.csv", "text/plain"},
        {"plan.pdf", "application/pdf"},
        {"a.b/plan.heic", "image/heic"},
        {"archive.zip", "application/octet-stream"},
        {"README", "application/octet-stream"},
        {"dir.png/README", "application/octet-stream"},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(DemoData::contentType(name), type) << name.toStdString();
}

TEST(DemoData, PdfWriterEscapesAndPlacesEveryLine) {
    const QByteArray file = DemoData::pdf({"Title", "a (b) \\ c", ""});
    // The first line becomes the title at 18 points and the rest is body text at 11. Parentheses
    // and backslashes need a backslash because they delimit or escape a PDF string. The empty line
    // still writes "() Tj T*", which keeps its vertical space.
    EXPECT_TRUE(file.contains("BT /F1 18 Tf 56 760 Td (Title) Tj ET\n"
                              "BT /F1 11 Tf 56 736 Td 16 TL\n"
                              "(a \\(b\\) \\\\ c) Tj T*\n"
                              "() Tj T*\n"
                              "ET\nendstream"));

    const QByteArray single = DemoData::pdf({"Only"});
    const QByteArray stream = "BT /F1 18 Tf 56 760 Td (Only) Tj ET\nBT /F1 11 Tf 56 736 Td 16 TL\nET\n";
    // Length counts the bytes between "stream\n" and "endstream", including the last newline. A
    // title on its own still opens and closes an empty body block, and those bytes count too.
    EXPECT_TRUE(single.contains("<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
                                "endstream\nendobj\n"));
    EXPECT_TRUE(single.startsWith("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"));
    EXPECT_TRUE(single.endsWith("\n%%EOF\n"));
}

TEST(DemoData, SeededPdfsHaveTheirExactLayout) {
    const QByteArray& scope = DemoData::kitchenScopePDF();
    EXPECT_EQ(scope.size(), 1039);
    EXPECT_EQ(DemoData::fallPlanPDF().size(), 979);
    EXPECT_TRUE(scope.contains("<< /Length 495 >>"));
    // The offsets must match the bytes written. Object 4 starts at 241 and takes 33 bytes up to
    // its content, 495 of content and 17 to close, so object 5 starts at 786. Each table entry is
    // 20 bytes long, including the space before its newline.
    EXPECT_TRUE(scope.contains("xref\n0 6\n0000000000 65535 f \n"
                               "0000000009 00000 n \n0000000058 00000 n \n0000000115 00000 n \n"
                               "0000000241 00000 n \n0000000786 00000 n \n"
                               "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n856\n%%EOF\n"));
    EXPECT_EQ(scope.indexOf("5 0 obj"), 786);
    EXPECT_EQ(scope.indexOf("xref"), 856);
}

TEST(DemoData, FloorPlanIsA960By640Png) {
    const QByteArray& png = DemoData::kitchenLayoutPNG();
    ASSERT_FALSE(png.isEmpty());
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    const QImage image = QImage::fromData(png, "PNG");
    ASSERT_EQ(image.size(), QSize(960, 640));
    // Points are given from the bottom-left corner, as the plan is drawn.
    const auto at = [&image](int x, int y) { return image.pixelColor(x, 639 - y); };
    const auto near = [](QColor actual, double r, double g, double b) {
        // The tolerance absorbs rounding to 8-bit channels, at most about 0.002, yet is far
        // smaller than the gap between the plan's colours, such as 0.97 against 0.8 in red.
        return std::abs(actual.redF() - r) < 0.01 && std::abs(actual.greenF() - g) < 0.01 &&
               std::abs(actual.blueF() - b) < 0.01 && actual.alpha() == 255;
    };
    EXPECT_TRUE(near(at(20, 20), 0.97, 0.96, 0.93));   // background
    EXPECT_TRUE(near(at(500, 480), 0.8, 0.74, 0.64));  // counter along the top wall
    EXPECT_TRUE(near(at(120, 300), 0.8, 0.74, 0.64));  // counter along the left wall
    EXPECT_TRUE(near(at(500, 280), 0.42, 0.31, 0.22)); // island
    EXPECT_TRUE(near(at(300, 110), 0.18, 0.18, 0.2));  // bottom wall
    EXPECT_TRUE(near(at(720, 110), 0.97, 0.96, 0.93)); // door opening in it
}

TEST(DemoData, SeededFilesAndTheirRecordsAgree) {
    EXPECT_EQ(DemoData::cabinetScheduleCSV().size(), 227);
    EXPECT_EQ(DemoData::kitchenBudgetCSV().size(), 252);
    EXPECT_TRUE(DemoData::kitchenBudgetCSV().contains("Plumbing rough-in,6800,6100,\n"));

    const QMap<QString, QByteArray>& uploads = DemoData::uploads();
    // Five bodies are stored: three for the issue's attachments and two for the record files. The
    // link among the records has none, because its content lives elsewhere.
    EXPECT_EQ(uploads.size(), 5);
    EXPECT_FALSE(uploads.contains("link-tile-samples"));
    for (const IssueAttachment& attachment : DemoData::attachments()) {
        EXPECT_EQ(attachment.issueId, "issue-ab-1");
        // value() gives an empty array for an id it does not hold, so a record without a stored
        // body would show up as a size mismatch with 0.
        EXPECT_EQ(attachment.byteSize, uploads.value(attachment.id).size()) << attachment.id.toStdString();
        EXPECT_EQ(attachment.providerFileId, "plyven-" + attachment.id);
    }
    EXPECT_EQ(DemoData::attachments()[2].contentType, QString("text/plain"));
    const QList<RecordAttachment>& records = DemoData::recordAttachments();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].byteSize, 252);
    EXPECT_EQ(records[1].kind, AttachmentKind::link);
    EXPECT_FALSE(records[1].byteSize.has_value());
    EXPECT_EQ(records[2].initiativeId, QString("initiative-fall"));
    EXPECT_EQ(records[2].byteSize, 979);
}

} // namespace orvane::ORVANE_TEST_FILE
