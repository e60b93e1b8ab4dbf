#pragma once
// Failures of the database layer.
//
// Every failure carries a description a screen can show as it stands: the
// engine's own text for failures of a statement, or a plain sentence for a
// missing file, an untranslatable statement or a misuse of a recordset.
#include <QString>
#include <exception>
#include <string>

namespace Db {

class Error : public std::exception {
public:
    enum class Kind {
        FileNotFound,   // the database file does not exist
        Engine,         // the database engine refused a statement or call
        Translation,    // the SQL text could not be translated
        NoCurrentRow,   // a field was read at BOF or EOF
        Closed,         // the recordset or connection is closed
        Usage           // any other misuse (unknown field, no transaction, ...)
    };

    Error(Kind kind, const QString &description, int engineCode = 0);

    Kind kind() const { return m_kind; }
    const QString &Description() const { return m_description; }
    int EngineCode() const { return m_engineCode; }
    // What a screen shows: the description alone.
    const char *what() const noexcept override { return m_what.c_str(); }

    // The statement that failed as the program wrote it, and the text the
    // engine was given for it (the same text for a native statement).
    const QString &Statement() const { return m_statement; }
    const QString &TranslatedStatement() const { return m_translated; }
    void SetStatement(const QString &statement, const QString &translated);
    // The description followed by the statement and its translation, for
    // whoever has to find the fault.
    QString Details() const;

private:
    Kind m_kind;
    QString m_description;
    QString m_statement;
    QString m_translated;
    int m_engineCode;
    std::string m_what;
};

} // namespace Db
