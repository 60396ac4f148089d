// The few WASI calls the module makes, for Node and browsers alike: its
// standard output and standard error go to the sink of the call in
// progress, and nothing else is reachable (no files, clock or network).
// A sink is given a view of the module's memory, valid until it returns:
// one that keeps the bytes copies them. Addresses come as signed 32-bit
// numbers, and are read as unsigned: the memory may pass 2 GiB.

const kBadDescriptor = 8;
const kNoSeek = 70;
const kCharacterDevice = 2;

// Thrown by proc_exit: the module ended the run with this status.
export class ExitStatus extends Error {
  constructor(status) {
    super(`exit ${status}`);
    this.status = status;
  }
}

export function wasiImports(memory, sink) {
  const view = () => new DataView(memory().buffer);
  return {
    fd_write(fd, iovs, count, written) {
      if (fd !== 1 && fd !== 2) return kBadDescriptor;
      const data = view();
      let total = 0;
      for (let i = 0; i < count; ++i) {
        const vector = (iovs >>> 0) + 8 * i;
        const pointer = data.getUint32(vector, true);
        const length = data.getUint32(vector + 4, true);
        sink()(fd, new Uint8Array(memory().buffer, pointer, length));
        total += length;
      }
      view().setUint32(written >>> 0, total, true);
      return 0;
    },
    fd_fdstat_get(fd, stat) {
      if (fd > 2) return kBadDescriptor;
      // A character device with every right: no terminal.
      const data = view();
      const at = stat >>> 0;
      data.setUint8(at, kCharacterDevice);
      data.setUint16(at + 2, 0, true);
      data.setBigUint64(at + 8, 0xffffffffffffffffn, true);
      data.setBigUint64(at + 16, 0xffffffffffffffffn, true);
      return 0;
    },
    fd_filestat_get: () => kBadDescriptor,
    fd_seek: () => kNoSeek,
    fd_close: () => 0,
    proc_exit(status) {
      throw new ExitStatus(status);
    },
  };
}
