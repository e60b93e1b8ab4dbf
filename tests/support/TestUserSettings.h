#pragma once
// The user settings of one test, kept apart from the real ones:
//
//     TestUserSettings settings;
//     ASSERT_TRUE(settings.IsValid());
//
// While the object lives the user-scope settings files are written in a
// temporary directory of their own, removed again at the end, and the
// program's settings record starts from its defaults.
#include "core/GlobelStartup.h"

#include <QSettings>
#include <QTemporaryDir>

class TestUserSettings {
public:
    TestUserSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        Globel::Settings = Globel::SettingsRecord{};
    }
    TestUserSettings(const TestUserSettings &) = delete;
    TestUserSettings &operator=(const TestUserSettings &) = delete;

    bool IsValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
