/*
 * Exercises the loading of backends by name, first where it must succeed and then where it must
 * fail. The first test checks the folder, loads each listed backend through its interface type,
 * then asks twice for one instance and compares the pointers. The second provokes a missing file
 * and a mismatched interface, and compares the exact error texts, so rewording a message breaks
 * it.
 */
#include "platform/AudioCaptureModule.h"
#include "platform/BackendModule.h"
#include "platform/CalendarServiceModule.h"
#include "platform/KeyringModule.h"
#include "platform/LineChartModule.h"
#include "platform/NetworkModule.h"
#include "platform/PdfPreviewModule.h"
#include "platform/PocketSphinxModule.h"
#include "platform/VectorPictureModule.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The modules come from the build's own folder, one level up from the test program's.
TEST(BackendModule, LoadsEachModuleFromBesideTheProgramOnce) {
    // The paths are compared as strings, so the ".." has to be folded away: a program in /b/tests
    // expects /b/backends, not /b/tests/../backends.
    EXPECT_EQ(BackendModule::folder(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../backends"));
    // Each module of the folder, as the interface it implements.
    const std::pair<const char*, bool (*)(QString*)> modules[] = {
        {"network", [](QString* e) { return BackendModule::load<NetworkModule>("network", e) != nullptr; }},
        {"pictures",
         [](QString* e) { return BackendModule::load<VectorPictureModule>("pictures", e) != nullptr; }},
        {"keyring", [](QString* e) { return BackendModule::load<KeyringModule>("keyring", e) != nullptr; }},
        {"calendar",
         [](QString* e) { return BackendModule::load<CalendarServiceModule>("calendar", e) != nullptr; }},
        {"speech",
         [](QString* e) { return BackendModule::load<PocketSphinxModule>("speech", e) != nullptr; }},
        {"media", [](QString* e) { return BackendModule::load<AudioCaptureModule>("media", e) != nullptr; }},
        {"pdf", [](QString* e) { return BackendModule::load<PdfPreviewModule>("pdf", e) != nullptr; }},
        {"charts", [](QString* e) { return BackendModule::load<LineChartModule>("charts", e) != nullptr; }},
    };
    // A fresh error for each pass keeps one backend's message out of the next one's report, and
    // EXPECT lets the remaining backends be tried after a failure.
    for (const auto& [name, load] : modules) {
        QString error;
        EXPECT_TRUE(load(&error)) << name << ": " << error.toStdString();
    }
    QString error;
    // ASSERT stops the test on null, because the thread check below dereferences the pointer.
    QObject* pdf = BackendModule::instance("pdf", &error);
    ASSERT_NE(pdf, nullptr) << error.toStdString();
    EXPECT_EQ(BackendModule::instance("pdf", &error), pdf);
    EXPECT_EQ(pdf->thread(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(error.isEmpty());
}

TEST(BackendModule, AMissingOrForeignModuleSaysWhichAndWhy) {
    QString error;
    EXPECT_EQ(BackendModule::instance("absent", &error), nullptr);
    EXPECT_EQ(error, "the module " + QDir(BackendModule::folder()).filePath("absent.so") +
                         " is missing from this installation");
    // Asked again, the answer is the same without a second look.
    error.clear();
    // With the text cleared first, the check below passes only if the repeated request fills in
    // the error again.
    EXPECT_EQ(BackendModule::instance("absent", &error), nullptr);
    EXPECT_TRUE(error.endsWith("is missing from this installation"));

    // What is known without loading: a missing file, or the first attempt's error.
    for (const QString name : {"absent", "never-asked"})
        EXPECT_EQ(BackendModule::problem(name),
                  "the module " + BackendModule::path(name) + " is missing from this installation");
    // These names have a file, so no problem is expected, whether or not the test above has
    // already loaded them in this process.
    EXPECT_EQ(BackendModule::problem("charts"), "");
    EXPECT_EQ(BackendModule::problem("pdf"), "");

    error.clear();
    // The name is right and its file exists; only the requested interface differs from the
    // PocketSphinxModule that "speech" loads as above.
    EXPECT_EQ(BackendModule::load<AudioCaptureModule>("speech", &error), nullptr);
    EXPECT_EQ(error, "the module " + BackendModule::path("speech") +
                         " is not the one this version of Orvane expects");
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
