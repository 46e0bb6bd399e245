/* nuvstatpass.c
 * The floor of a folder listing with details: the folder's names read with readdir, then the
 * status of each name read with fstatat, by one thread or several, each taking batches of names
 * in turn. Prints the count of entries and the sum of their sizes (so that nothing is skipped).
 *
 * usage: nuvstatpass [-j THREADS] FOLDER
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

struct entry {
  char* name;
  long long size;
  long long mtime;
  unsigned mode;
};

static struct entry* entries;
static size_t count;
static int folder;
static atomic_size_t next;
enum { kBatch = 256 };

static void* stat_names(void* unused) {
  (void)unused;
  for (;;) {
    size_t from = atomic_fetch_add(&next, kBatch);
    if (from >= count) return NULL;
    size_t to = from + kBatch < count ? from + kBatch : count;
    for (size_t i = from; i < to; ++i) {
      struct stat st;
      if (fstatat(folder, entries[i].name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        entries[i].size = st.st_size;
        entries[i].mtime = st.st_mtime;
        entries[i].mode = st.st_mode;
      }
    }
  }
}

int main(int argc, char** argv) {
  int threads = 1;
  int i = 1;
  if (i + 1 < argc && strcmp(argv[i], "-j") == 0) {
    threads = atoi(argv[i + 1]);
    i += 2;
  }
  if (i != argc - 1 || threads < 1) {
    fprintf(stderr, "usage: nuvstatpass [-j THREADS] FOLDER\n");
    return 2;
  }
  DIR* dir = opendir(argv[i]);
  if (!dir) {
    perror(argv[i]);
    return 1;
  }
  folder = dirfd(dir);
  size_t capacity = 1024;
  entries = malloc(capacity * sizeof *entries);
  struct dirent* d;
  while ((d = readdir(dir)) != NULL) {
    if (strcmp(d->d_name, ".") == 0 || strcmp(d->d_name, "..") == 0) continue;
    if (count == capacity) {
      capacity *= 2;
      entries = realloc(entries, capacity * sizeof *entries);
    }
    entries[count].name = strdup(d->d_name);
    entries[count].size = 0;
    count++;
  }
  pthread_t* workers = calloc((size_t)threads, sizeof *workers);
  for (int t = 1; t < threads; ++t) pthread_create(&workers[t], NULL, stat_names, NULL);
  stat_names(NULL);
  for (int t = 1; t < threads; ++t) pthread_join(workers[t], NULL);
  long long total = 0;
  for (size_t k = 0; k < count; ++k) total += entries[k].size;
  printf("%zu entries, %lld bytes\n", count, total);
  closedir(dir);
  return 0;
}
