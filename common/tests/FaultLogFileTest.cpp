// The fault log's record: quoted, double quotes doubled, read back whole.
#include "FaultLogFile.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Turns a record into the log's quoted bytes and back, and expects the same text again. The record
// holds quotes, line breaks and separators. At its end, the last field's two quotes are doubled to
// four and the closing one makes five.
TEST(FaultLogFile, RecordReadsBackWithQuotesLineBreaksAndSeparators)
{
    const QString record = QStringList{QStringLiteral("/data"), QStringLiteral("said \"no\""),
                                       QStringLiteral("a\r\nb\r\n"), QStringLiteral("\"\"")}
                               .join(qvcommon::shellFieldSeparator());
    const QByteArray bytes = qvcommon::faultLogBytes(record);
    EXPECT_TRUE(bytes.startsWith("\"/data@~\xC2\xA6said \"\"no\"\"@~"));
    EXPECT_TRUE(bytes.endsWith("\"\"\"\"\"\r\n"));
    EXPECT_EQ(qvcommon::faultLogRecord(bytes), record);
}

TEST(FaultLogFile, ReaderTakesTheTextUpToTheClosingQuote)
{
    EXPECT_EQ(qvcommon::faultLogRecord(QByteArray()), QString());
    // The reader stops at the first closing quote, so a second record after it is ignored.
    EXPECT_EQ(qvcommon::faultLogRecord("\"abc\"\r\n\"second\""), QStringLiteral("abc"));
    // Without a closing quote, the text runs to the end of the bytes.
    EXPECT_EQ(qvcommon::faultLogRecord("\"unclosed"), QStringLiteral("unclosed"));
}

} // namespace
