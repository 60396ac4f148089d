# A million time texts in the five sample forms with random values, the
# same on every run: awk -f bench/times.awk > times.txt
BEGIN {
  srand(20261213)
  for (i = 0; i < 1000000; i++) {
    h = int(rand() * 24); h12 = 1 + int(rand() * 12); m = int(rand() * 60); s = int(rand() * 60)
    f = i % 5
    if (f == 0) printf "%02d:%02d:%02d\n", h, m, s
    else if (f == 1) printf "%d:%02d pm\n", h12, m
    else if (f == 2) printf "%d:%02d am\n", h12, m
    else if (f == 3) printf "%d pm\n", h12
    else printf "%dp\n", h12
  }
}
