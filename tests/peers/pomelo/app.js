// Test peer: a minimal pomelo game server (one master, one TLS connector).
//
// Environment:
//   POMELO_PEER_DIR          work directory (config is written there; required)
//   POMELO_PEER_READY        a FIFO the test reads: once its own socket listens,
//                            the connector writes "PID PORT\n" to it
//   POMELO_PEER_CERT / _KEY  server certificate and key (PEM); without them the
//                            connector speaks plain TCP
//   POMELO_PEER_HEARTBEAT    heartbeat interval in seconds (default 3)
// The master's standard input is a pipe from the test; its end ends the peer.
// The master and the connector listen on ports the kernel chooses: the
// master's port reaches the connector through the config the master rewrites
// before it starts the connector, the connector's reaches the test through the
// FIFO.
'use strict';
var fs = require('fs');
var path = require('path');

var work = process.env.POMELO_PEER_DIR;
if (!work) {
  console.error('POMELO_PEER_DIR is not set');
  process.exit(2);
}
var isMaster = !process.argv.some(function(a) { return a.indexOf('serverType=') === 0; });

function prepare() {
  var conf = path.join(work, 'config');
  fs.mkdirSync(conf, { recursive: true });
  fs.writeFileSync(path.join(conf, 'master.json'), JSON.stringify({
    development: { id: 'master-server-1', host: '127.0.0.1', port: 0 }
  }));
  fs.writeFileSync(path.join(conf, 'servers.json'), JSON.stringify({
    development: { connector: [{ id: 'connector-server-1', host: '127.0.0.1',
                                 clientHost: '127.0.0.1', clientPort: 0,
                                 frontend: true }] }
  }));
  ['dictionary.json', 'serverProtos.json', 'clientProtos.json'].forEach(function(f) {
    fs.copyFileSync(path.join(__dirname, 'config', f), path.join(conf, f));
  });
  var appLink = path.join(work, 'app');
  if (!fs.existsSync(appLink)) {
    fs.symlinkSync(path.join(__dirname, 'app'), appLink);
  }
}

if (isMaster) {
  prepare();
  // The test holds our standard input open for as long as it wants the peer:
  // when it closes, however the test ended, the whole group goes.
  process.stdin.on('end', function() { process.kill(-process.pid, 'SIGKILL'); });
  process.stdin.resume();
  // The master listens before it starts the connector: hand its port on.
  var starter = require('pomelo/lib/master/starter');
  var runServers = starter.runServers;
  starter.runServers = function(app) {
    var agent = app.components.__master__.master.masterConsole.agent;
    var file = path.join(work, 'config', 'master.json');
    var config = JSON.parse(fs.readFileSync(file));
    config.development.port = agent.server.server.address().port;
    fs.writeFileSync(file, JSON.stringify(config));
    app.getMaster().port = config.development.port;
    return runServers.apply(this, arguments);
  };
}

// pomelo 2.2.7's TCP socket hands its send options object to socket.write as
// the encoding, which Node 20 rejects; pass only a real encoding on.
var TcpSocket = require('pomelo/lib/connectors/hybrid/tcpsocket');
TcpSocket.prototype.send = function(msg, encode, cb) {
  if (typeof encode === 'string') {
    this._socket.write(msg, encode, cb);
  } else {
    this._socket.write(msg, cb);
  }
};

var pomelo = require('pomelo');
var Message = require('pomelo-protocol').Message;
var app = pomelo.createApp({ base: work });
app.set('name', 'lumira-peer');

app.configure('development', 'connector', function() {
  var config = {
    connector: pomelo.connectors.hybridconnector,
    heartbeat: Number(process.env.POMELO_PEER_HEARTBEAT || 3),
    // A kicked session's socket ends after what was written to it (the
    // answer, the kick) instead of being destroyed with it.
    closeMethod: 'end',
    useDict: true,
    useProtobuf: true,
    // A message {__raw: base64} goes out as exactly those body bytes (route
    // uncompressed), so that tests can send bodies the server's own encoder
    // would never write; everything else is encoded as usual.
    encode: function(reqId, route, msg) {
      if (msg && typeof msg.__raw === 'string') {
        var raw = Buffer.from(msg.__raw, 'base64');
        return reqId ? Message.encode(reqId, Message.TYPE_RESPONSE, 0, null, raw)
                     : Message.encode(0, Message.TYPE_PUSH, 0, route, raw);
      }
      return this.connector.encode(reqId, route, msg);
    }
  };
  if (process.env.POMELO_PEER_CERT) {
    config.ssl = {
      cert: fs.readFileSync(process.env.POMELO_PEER_CERT),
      key: fs.readFileSync(process.env.POMELO_PEER_KEY)
    };
  }
  app.set('connectorConfig', config);
});

// Follow-ups a handler wants sent only once its answer is on its way: they
// run right after the answer is queued on the session's socket.
var followUps = {};
app.set('afterAnswer', function(sessionId, fn) {
  (followUps[sessionId] = followUps[sessionId] || []).push(fn);
});

app.start(function(err) {
  if (err) {
    console.error('start failed', err);
    process.exit(1);
  }
  if (app.getServerType() !== 'connector') return;
  var component = app.components.__connector__;
  var send = component.send;
  component.send = function(reqId, route, msg, recvs) {
    var result = send.apply(this, arguments);
    if (reqId && recvs && recvs.length === 1 && followUps[recvs[0]]) {
      var due = followUps[recvs[0]];
      delete followUps[recvs[0]];
      due.forEach(function(fn) { fn(); });
    }
    return result;
  };
  var server = component.connector.listeningServer;
  var announce = function() {
    fs.writeFileSync(process.env.POMELO_PEER_READY,
                     process.pid + ' ' + server.address().port + '\n');
  };
  if (server.listening) {
    announce();
  } else {
    server.once('listening', announce);
  }
});

process.on('uncaughtException', function(err) {
  console.error('uncaught', err && err.stack);
});
