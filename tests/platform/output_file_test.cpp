// SPDX-License-Identifier: GPL-2.0-or-later
// Outputs either whole or absent: the temporary file beside the target, the
// rename on completion, the direct write of what is not a regular file, and
// which names lead to the same file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <tarvelin/output_file.h>

namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, named after the process id and the test, so that test
// processes running side by side do not meet. As the tests make their files in it, a count of its
// entries also shows a temporary file left behind.
class output_file : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("output_file_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run with the same process id may have left files here; create_directories accepts a
    // folder that exists, and they would upset the counts.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), {})); }
};

// A file that cannot be opened reads as an empty string, so existence needs a check of its own.
std::string slurp(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A short write counts as a failure too. The ASSERT leaves only this function; the calling test
// goes on.
void put(int fd, const std::string& text) {
  ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
}

TEST_F(output_file, the_old_file_stays_until_the_new_one_is_complete) {
  // The unnamed stream is destroyed at the end of the statement, so the old text is on file before
  // the output is opened.
  std::ofstream(at("out.gif")) << "old";
  pc::output_file out;
  ASSERT_TRUE(pc::output_open(at("out.gif"), &out));
  put(out.fd, "new");
  EXPECT_EQ(slurp(at("out.gif")), "old");
  EXPECT_EQ(entries(), 2u) << "the temporary file lies beside it";
  close(out.fd);
  ASSERT_TRUE(pc::output_commit(&out));
  EXPECT_EQ(slurp(at("out.gif")), "new");
  EXPECT_EQ(entries(), 1u);
  struct stat st;
  ASSERT_EQ(stat(at("out.gif").c_str(), &st), 0);
  // umask can only be read by setting it, so it is put back at once. With a mask of 022 the
  // expected mode is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "the mode of a file made the usual way";
}

// Written again, a file keeps who may read it: a private picture stays private.
TEST_F(output_file, a_file_written_again_keeps_its_permissions) {
  // 0444 is the case where the old file itself may not be opened for writing; a rename needs write
  // permission on the folder only.
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444), mode_t(0755)}) {
    std::ofstream(at("out.gif")) << "old";
    ASSERT_EQ(chmod(at("out.gif").c_str(), mode), 0);
    pc::output_file out;
    ASSERT_TRUE(pc::output_open(at("out.gif"), &out)) << std::oct << mode;
    put(out.fd, "new");
    close(out.fd);
    ASSERT_TRUE(pc::output_commit(&out));
    struct stat st;
    ASSERT_EQ(stat(at("out.gif").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(slurp(at("out.gif")), "new");
    // Left in place, the read-only file of the 0444 round would keep an ordinary user's next round
    // from writing "old".
    fs::remove(at("out.gif"));
  }
}

TEST_F(output_file, a_file_written_again_keeps_its_group_where_the_caller_may_give_it) {
  // A group the caller may give a file other than its own: any for root,
  // else one it belongs to besides its own.
  gid_t other = geteuid() == 0 ? getegid() + 1 : getegid();
  if (geteuid() != 0) {
    gid_t groups[64];
    // With more than 64 groups this gives -1, the loop does not run, and the test is skipped.
    const int count = getgroups(64, groups);
    for (int i = 0; i < count; ++i) {
      if (groups[i] != getegid()) other = groups[i];
    }
    if (other == getegid()) GTEST_SKIP() << "the caller belongs to one group only";
  }
  std::ofstream(at("out.png")) << "old";
  // An owner of -1 leaves the owner unchanged; only the group is set.
  ASSERT_EQ(chown(at("out.png").c_str(), uid_t(-1), other), 0);
  ASSERT_EQ(chmod(at("out.png").c_str(), 0640), 0);
  pc::output_file out;
  ASSERT_TRUE(pc::output_open(at("out.png"), &out));
  close(out.fd);
  ASSERT_TRUE(pc::output_commit(&out));
  struct stat st;
  ASSERT_EQ(stat(at("out.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, other);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(output_file, a_discarded_output_leaves_nothing_and_the_old_file_as_it_was) {
  std::ofstream(at("kept.png")) << "old";
  // One name replaces an existing file, the other would be new.
  for (const std::string name : {"kept.png", "new.png"}) {
    pc::output_file out;
    ASSERT_TRUE(pc::output_open(at(name), &out));
    put(out.fd, "half");
    close(out.fd);
    pc::output_discard(&out);
  }
  EXPECT_EQ(slurp(at("kept.png")), "old");
  EXPECT_FALSE(fs::exists(at("new.png")));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(output_file, what_is_not_a_regular_file_is_written_directly_and_never_replaced) {
  ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", at("to_null"));
  for (const std::string& name : {std::string("/dev/null"), at("to_null")}) {
    pc::output_file out;
    ASSERT_TRUE(pc::output_open(name, &out)) << name;
    EXPECT_EQ(out.temp, "") << name;
    close(out.fd);
    EXPECT_TRUE(pc::output_commit(&out));
  }
  // A rename onto this name would have put a regular file in the link's place.
  EXPECT_TRUE(fs::is_symlink(at("to_null")));
  EXPECT_TRUE(fs::is_fifo(at("pipe")));
  EXPECT_EQ(entries(), 2u);
}

TEST_F(output_file, a_link_to_a_file_keeps_the_link_and_its_target_whole) {
  std::ofstream(at("target")) << "old";
  fs::create_symlink(at("target"), at("link"));
  pc::output_file out;
  ASSERT_TRUE(pc::output_open(at("link"), &out));
  put(out.fd, "half");
  close(out.fd);
  pc::output_discard(&out);
  EXPECT_EQ(slurp(at("target")), "old") << "a failed write leaves the target as it was";
  ASSERT_TRUE(pc::output_open(at("link"), &out));
  put(out.fd, "new");
  close(out.fd);
  ASSERT_TRUE(pc::output_commit(&out));
  EXPECT_TRUE(fs::is_symlink(at("link")));
  EXPECT_EQ(slurp(at("target")), "new");
  EXPECT_EQ(entries(), 2u);
}

TEST_F(output_file, a_missing_folder_fails_with_its_reason) {
  pc::output_file out;
  // Cleared first, so that a value left by an earlier call cannot pass for this one's reason.
  errno = 0;
  EXPECT_FALSE(pc::output_open(at("no/such/x.gif"), &out));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(output_file, names_of_one_file_are_found_the_same) {
  std::ofstream(at("a")) << "a";
  std::ofstream(at("b")) << "b";
  fs::create_symlink(at("a"), at("to_a"));
  // A hard link shares the inode but no part of its name shows it, so comparing resolved paths
  // would not be enough.
  fs::create_hard_link(at("a"), at("also_a"));
  fs::create_directories(at("sub"));
  struct name_case {
    std::string one, two;
    bool same;
  };
  // Names without a file have no inode to compare: "sub/../new" matches "new" by folder and last
  // part, while "sub/new" shares only the last part.
  const name_case cases[] = {
      {at("a"), at("a"), true},
      {at("a"), at("sub/../a"), true},
      {at("a"), at("to_a"), true},
      {at("a"), at("also_a"), true},
      {at("new"), at("sub/../new"), true},  // neither exists yet
      {at("a"), at("b"), false},
      {at("new"), at("sub/new"), false},
      {at("new"), at("a"), false},
  };
  for (const name_case& c : cases)
    EXPECT_EQ(pc::output_same_path(c.one, c.two), c.same) << c.one << " " << c.two;
}

}  // namespace
