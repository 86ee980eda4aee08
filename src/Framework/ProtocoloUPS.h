// The two frame formats the device speaks (binary ZQX frames and ASCII SEC
// frames), the single bytes XON and XOFF, the builders of outgoing frames and the
// byte-at-a-time receiver.
#ifndef ZQX_FRAMEWORK_PROTOCOLOUPS_H
#define ZQX_FRAMEWORK_PROTOCOLOUPS_H

class RespostaUPS;

// Receiver states. The final states (any of the bits 0xE0 set) double as reply
// types and as the reply a command expects; commands and stored scripts refer to
// them by number, so the values never change.
enum tagEstadoProtocoloUPS {
  EST_IDLE = 0,
  EST_RECZQX = 1,
  EST_RECSEC = 2,
  EST_RECRAW = 3,
  EST_TIMEOUT = 32,
  EST_FALHA = 64,
  EST_ZQX_FALHA = 65,
  EST_SEC_FALHA = 66,
  EST_OK = 128,
  EST_ZQXRESP_OK = 129,
  EST_ZQXDATA_OK = 130,
  EST_SECACK_OK = 131,
  EST_SECNACK_OK = 132,
  EST_SECDATA_OK = 133,
  EST_RAWDATA_OK = 134,
  EST_XON_OK = 135,
  EST_XOFF_OK = 136,
  EST_CONCLUIDO = 224,
};

// True for a completed reply or a failure, false while a reply is being received.
inline bool EstadoFinal(int estado) { return (estado & 0xE0) != 0; }

class ProtocoloUPS {
 public:
  // Size of the receive buffer: the longest frame the receiver accepts.
  static const int TAMANHO_BUFFER = 128;

  ProtocoloUPS();
  // Deletes every queued reply.
  ~ProtocoloUPS();

  ProtocoloUPS(const ProtocoloUPS&) = delete;
  ProtocoloUPS& operator=(const ProtocoloUPS&) = delete;

  // Feeds one received byte; returns the state after it. A complete reply is
  // queued; a malformed frame is logged through LogMaster (when set) and yields
  // EST_ZQX_FALHA or EST_SEC_FALHA: a ZQX length byte outside 10 to 60, a type
  // neither "S" nor "D", a wrong checksum or end byte, a SEC kind other than
  // "0", "1", "D", or a SEC data count whose frame would not fit TAMANHO_BUFFER
  // (logged as "[ProtocoloUPS::RecebeByte]Falha SEC Tamanho " and the count).
  // The receiver never resynchronises inside a frame (0xFF, "^", XON and XOFF
  // there are data), and after a final state the next byte is handled from
  // EST_IDLE. A SEC data reply completes when its index reaches count + 4, so
  // "^D000" takes one more byte into the reply.
  int RecebeByte(unsigned char ch);
  // Removes and returns the oldest queued reply, owned by the caller; null when
  // the queue is empty.
  RespostaUPS* PegaResposta();
  // Back to EST_IDLE with an empty queue. Returns 0.
  int Reset();

  // Builders: each writes a frame into `pkt` and returns its length. `pkt` must
  // hold the frame (and the NUL the SEC builders add, which is not counted).
  // FF 05 comando C FE with C = comando + 4 (one less than the checksum rule).
  static int PacoteComandoZQX1(unsigned char* pkt, unsigned char comando);
  // FF 09 53 comando1 comando2 valor 00 C FE with the ZQX checksum.
  static int PacoteComandoZQX2(unsigned char* pkt, unsigned char comando1,
                               unsigned char comando2, unsigned char valor);
  // "^P003" and the first three characters of `comando` (which must hold three);
  // returns 8.
  static int PacoteGetSEC(unsigned char* pkt, const unsigned char* comando);
  // "^S", three digits counting what follows them, the three-character name,
  // then the NUL-terminated parameters separated by ",". A null entry is skipped
  // with its comma (a null first entry leaves a leading "," before the second).
  // `comando` must hold three characters and the frame fewer than 1005 (the
  // count has three digits). Returns the length.
  static int PacoteSetSEC(unsigned char* pkt, const unsigned char* comando, int numpar,
                          const unsigned char* const* parms);

 private:
  // One byte in each receiving state.
  void RecebeInicio(unsigned char ch);
  void RecebeZQX(unsigned char ch);
  void RecebeSEC(unsigned char ch);
  // Ends the frame in the final state `tipo` and queues a reply holding the
  // first `tamanho` bytes of the buffer.
  void Conclui(tagEstadoProtocoloUPS tipo, int tamanho);

  tagEstadoProtocoloUPS estado;
  // Oldest queued reply; owned. Replies come out in the order they completed.
  RespostaUPS* fifo;
  // Length of the frame being received (ZQX: the whole frame, from its length
  // byte; SEC data: the count of data characters).
  unsigned char comp_zqx;
  // Bytes of the current frame stored so far: the index of the next byte.
  unsigned char cont_zqx;
  // The frame being received, start byte included. The type byte of a ZQX
  // frame stays at offset 2.
  unsigned char buffer[TAMANHO_BUFFER];
};

// Adds the bytes of a ZQX frame from offset 1 (the length) to offset L-3 (the
// last payload byte), modulo 256: the value that goes at offset L-2. The single
// checksum rule for the frames we build and the ones the receiver checks.
unsigned char ChecksumZQX(const unsigned char* frame, int comprimento);

#endif
