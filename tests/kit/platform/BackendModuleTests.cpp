/*
 * Loads backend modules through their real files and checks both outcomes: an object behind the
 * interface asked for, or a null pointer with a message naming the module. Each test passes one
 * error string through all its calls, so the order of the checks matters.
 */
#include "api/core/BackendModule.h"
#include "kit/interactions/CalendarServiceModule.h"
#include "kit/speech/platform/AudioCaptureModule.h"
#include "kit/speech/platform/PocketSphinxDecoder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The modules come from the build's own folder, one level up from the test program's.
TEST(BackendModule, LoadsEachModuleFromBesideTheProgramOnce) {
    EXPECT_EQ(BackendModule::folder(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../backends"));
    QString error;
    EXPECT_NE(BackendModule::load<CalendarServiceModule>("calendar", &error), nullptr) << error.toStdString();
    EXPECT_NE(BackendModule::load<PocketSphinxModule>("speech", &error), nullptr) << error.toStdString();
    EXPECT_NE(BackendModule::load<AudioCaptureModule>("media", &error), nullptr) << error.toStdString();
    // The application's own (their interfaces are the app module's).
    EXPECT_NE(BackendModule::instance("charts", &error), nullptr) << error.toStdString();
    QObject* pdf = BackendModule::instance("pdf", &error);
    ASSERT_NE(pdf, nullptr) << error.toStdString();
    // A second request hands back the very same object, not a second instance of the module.
    EXPECT_EQ(BackendModule::instance("pdf", &error), pdf);
    EXPECT_EQ(pdf->thread(), QCoreApplication::instance()->thread());
    // The string went through every call above and must still be empty after them.
    EXPECT_TRUE(error.isEmpty());
}

TEST(BackendModule, AMissingOrForeignModuleSaysWhichAndWhy) {
    QString error;
    EXPECT_EQ(BackendModule::instance("absent", &error), nullptr);
    EXPECT_EQ(error, "the module " + QDir(BackendModule::folder()).filePath("absent.so") +
                         " is missing from this installation");
    // Asked again, the answer is the same without a second look.
    error.clear();
    EXPECT_EQ(BackendModule::instance("absent", &error), nullptr);
    EXPECT_TRUE(error.endsWith("is missing from this installation"));

    // Cleared so that the text compared below can only come from this call.
    error.clear();
    // The first test gets a PocketSphinxModule under this same name, so the file is there and
    // loads; only the interface asked for differs. The message must then say so instead of calling
    // the module missing.
    EXPECT_EQ(BackendModule::load<AudioCaptureModule>("speech", &error), nullptr);
    EXPECT_EQ(error, "the module " + BackendModule::path("speech") +
                         " is not the one this version of Orvane expects");
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
