/*
 * Entry points the command-line dispatcher picks by the parsed command; each works only on the one
 * session it is given.
 */
#pragma once

struct CliSession;

// The subcommands; each returns the exit status.
int runGet(CliSession &session);
int runAnalyse(CliSession &session);
int runDownload(CliSession &session);
int runChapters(CliSession &session);
int runFollow(CliSession &session);
int runFollowing(CliSession &session);
int runUnfollow(CliSession &session);
int runUpdate(CliSession &session);
int runLogin(CliSession &session);
