/*
 * Checks the session log and the scripted prompts that stand in for dialogs. Log splits added text
 * into lines and passes each to OnAdd; ScriptedPrompts hands out prepared answers and file names
 * in order and records what was asked. A Session uses its own script until SetPrompts gives it
 * another service.
 */
#include <gtest/gtest.h>

#include "session/Session.h"
#include "common/Log.h"
#include "common/Prompts.h"

using namespace vx;

TEST(Log, MultiLineTextBecomesSeveralLines) {
    Log log;
    std::vector<std::string> seen;
    log.OnAdd = [&](const std::string& l) { seen.push_back(l); };
    log.Add("first");
    // CRLF counts as one break, and a lone LF or CR as one each, so this adds four lines.
    log.Add("a\r\nb\nc\rd");
    log.Add("");
    log.Add("   ");
    const std::vector<std::string> expected = {"first", "a", "b", "c", "d", "", "   "};
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(log.Text(), "first\na\nb\nc\nd\n\n   \n");
    EXPECT_TRUE(log.Contains("c"));
    EXPECT_FALSE(log.Contains("a\r\nb"));
}

TEST(Log, SinceGivesTheNewLines) {
    Log log;
    log.Add("old");
    const size_t mark = log.Count();
    EXPECT_TRUE(log.Since(mark).empty());
    log.Add("new 1\nnew 2");
    EXPECT_EQ(log.Since(mark), (std::vector<std::string>{"new 1", "new 2"}));
    EXPECT_EQ(log.Since(0).size(), 3u);
    // A mark beyond the end gives an empty list, so a mark taken before Clear can still be used.
    EXPECT_TRUE(log.Since(99).empty());
    bool cleared = false;
    log.OnClear = [&] { cleared = true; };
    log.Clear();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_TRUE(log.Since(mark).empty());
}

TEST(Prompts, ScriptedAnswersInOrderThenNo) {
    ScriptedPrompts p;
    p.answers = {Answer::Yes, Answer::No, Answer::Yes};
    EXPECT_EQ(p.Ask("q1"), Answer::Yes);
    // Ask and Confirm draw on the same queue of answers; Confirm records its dialog name before
    // the question.
    EXPECT_EQ(p.Confirm("TOKBottomDlg2", "q2"), Answer::No);
    EXPECT_EQ(p.Ask("q3"), Answer::Yes);
    EXPECT_EQ(p.Ask("q4"), Answer::No);  // script used up
    EXPECT_EQ(p.questions, (std::vector<std::string>{"q1", "TOKBottomDlg2: q2", "q3", "q4"}));
    p.Message("hello");
    EXPECT_EQ(p.messages, std::vector<std::string>{"hello"});
}

TEST(Prompts, ScriptedFileDialogs) {
    ScriptedPrompts p;
    p.fileNames = {"/tmp/a.pdb"};
    EXPECT_EQ(p.OpenFileName("Open", "PDB file ( *.pdb )|*.pdb", "/data"), "/tmp/a.pdb");
    EXPECT_EQ(p.SaveFileName("Save", "", "/out", "pdb"), "");  // cancelled
    EXPECT_EQ(p.dialogs, (std::vector<std::string>{"Open|/data", "Save|/out"}));
}

TEST(Prompts, SessionAnswersFromItsScriptUnlessGivenAService) {
    Session s;
    s.scripted().answers = {Answer::Yes};
    EXPECT_EQ(s.prompt().Ask("overwrite?"), Answer::Yes);
    ScriptedPrompts other;
    s.SetPrompts(&other);
    // The other script has no answers, hence No, and the session's own list stays as it was.
    EXPECT_EQ(s.prompt().Ask("again?"), Answer::No);
    EXPECT_EQ(other.questions, std::vector<std::string>{"again?"});
    EXPECT_EQ(s.scripted().questions, std::vector<std::string>{"overwrite?"});
}
