/* nuvpair.c
 * Times two commands as whole processes, their runs interleaved in a random order so that a change
 * of the machine's load weighs on both alike, and prints the medians of the wall time and of the
 * peak memory (maximum resident set) of each, and the ratio of the first median to the second.
 *
 * usage: nuvpair [-n RUNS] [-i FILE] [-p SHELL-COMMAND] -- COMMAND-A... [--vs COMMAND-B...]
 *   -n RUNS   runs of each side (default 9)
 *   -i FILE   the standard input of every run (default /dev/null)
 *   -p CMD    a shell command run before every run of either side (dropping caches, say); its
 *             time is not counted
 * Every run's standard output goes to /dev/null; a run that fails stops the program (exit 1).
 * Output, one line: "A_MS B_MS RATIO A_KB B_KB" (B_MS, RATIO and B_KB are 0 without --vs).
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int run_prepare(const char* prepare) {
  if (!prepare) return 0;
  int status = system(prepare);
  return status == 0 ? 0 : -1;
}

/* Runs argv once; its wall time in ms and its peak memory in KB; -1 when it cannot run or fails. */
static int run_once(char** argv, const char* input, double* ms, long* kb) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  double start = now_ms();
  pid_t pid;
  int error = posix_spawnp(&pid, argv[0], &actions, NULL, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    fprintf(stderr, "nuvpair: cannot run %s: %s\n", argv[0], strerror(error));
    return -1;
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  *ms = now_ms() - start;
  *kb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "nuvpair: %s failed (status %d)\n", argv[0], status);
    return -1;
  }
  return 0;
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static double median(double* values, int n) {
  qsort(values, (size_t)n, sizeof *values, by_value);
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int main(int argc, char** argv) {
  int runs = 9;
  const char* input = "/dev/null";
  const char* prepare = NULL;
  int i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "-n") == 0 && i + 1 < argc) runs = atoi(argv[++i]);
    else if (strcmp(argv[i], "-i") == 0 && i + 1 < argc) input = argv[++i];
    else if (strcmp(argv[i], "-p") == 0 && i + 1 < argc) prepare = argv[++i];
    else {
      fprintf(stderr, "usage: nuvpair [-n RUNS] [-i FILE] [-p SHELL-COMMAND] -- COMMAND-A... [--vs COMMAND-B...]\n");
      return 2;
    }
  }
  if (i >= argc - 1 || runs < 1) {
    fprintf(stderr, "nuvpair: no command\n");
    return 2;
  }
  char** a = argv + i + 1;
  char** b = NULL;
  for (int j = i + 1; j < argc; ++j) {
    if (strcmp(argv[j], "--vs") == 0) {
      argv[j] = NULL;
      b = argv + j + 1;
      break;
    }
  }
  if (b && !*b) b = NULL;
  double* a_ms = calloc((size_t)runs, sizeof(double));
  double* b_ms = calloc((size_t)runs, sizeof(double));
  double* a_kb = calloc((size_t)runs, sizeof(double));
  double* b_kb = calloc((size_t)runs, sizeof(double));
  srand((unsigned)time(NULL) ^ (unsigned)getpid());
  int done_a = 0, done_b = 0;
  while (done_a < runs || (b && done_b < runs)) {
    int take_a = !b || done_b >= runs || (done_a < runs && rand() % 2);
    double ms;
    long kb;
    if (run_prepare(prepare) != 0) {
      fprintf(stderr, "nuvpair: the preparing command failed\n");
      return 1;
    }
    if (run_once(take_a ? a : b, input, &ms, &kb) != 0) return 1;
    if (take_a) {
      a_ms[done_a] = ms;
      a_kb[done_a++] = (double)kb;
    } else {
      b_ms[done_b] = ms;
      b_kb[done_b++] = (double)kb;
    }
  }
  double ma = median(a_ms, runs), mb = b ? median(b_ms, runs) : 0;
  printf("%.3f %.3f %.3f %.0f %.0f\n", ma, mb, b && mb > 0 ? ma / mb : 0.0, median(a_kb, runs),
         b ? median(b_kb, runs) : 0.0);
  return 0;
}
